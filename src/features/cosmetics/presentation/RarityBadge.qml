import QtQuick
import Korvalune

// A rarity's label on a small pill in its colour, brighter for an owned item.
Item {
    id: badge
    property string label
    property color color: "#78909C"
    property bool isOwned: false
    readonly property real strength: isOwned ? 0.8 : 0.3
    implicitWidth: text.implicitWidth + 10
    implicitHeight: text.implicitHeight + 4
    Rectangle {
        objectName: "rarityPill"
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(badge.color.r, badge.color.g, badge.color.b, 0.12)
        border.width: 0.5
        border.color: Qt.rgba(badge.color.r, badge.color.g, badge.color.b, badge.strength * 0.4)
    }
    Text {
        id: text
        objectName: "rarityText"
        anchors.centerIn: parent
        text: badge.label
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 8
        font.weight: Font.Bold
        font.letterSpacing: 0.3
        color: Qt.rgba(badge.color.r, badge.color.g, badge.color.b, badge.strength)
    }
}
