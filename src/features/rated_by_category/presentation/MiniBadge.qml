import QtQuick
import Korvalune

// A small counter tinted in its colour: the count, a blank and the label.
Rectangle {
    id: badge
    property int count: 0
    property string label
    property color tint

    implicitWidth: badgeText.implicitWidth + 12
    implicitHeight: 20
    radius: 6
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

    Text {
        id: badgeText
        objectName: "badgeText"
        anchors.centerIn: parent
        text: badge.count + " " + badge.label
        textFormat: Text.PlainText
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: badge.tint
    }
}
