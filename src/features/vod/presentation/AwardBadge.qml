import QtQuick
import Korvalune

// An amber box with an award icon and the awards text (already shortened), drawn as plain text.
Rectangle {
    id: badge

    property string text
    // Amber text is too faint on a light page: it darkens there.
    readonly property color ink: AppColors.background.hslLightness > 0.5 ? "#8A6500" : "#FFC107"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 36
    radius: 8
    color: Qt.rgba(0xFF / 255, 0xC1 / 255, 0x07 / 255, 0.15)
    border.width: 1
    border.color: "#FFC107"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "emoji_events"
            size: 18
            color: badge.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            textFormat: Text.PlainText
            color: badge.ink
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
