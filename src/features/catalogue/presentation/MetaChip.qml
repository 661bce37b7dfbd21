import QtQuick
import Korvalune

// A fact of a title: a small icon and its text, in the chip's colour or the muted text colour.
Row {
    id: chip
    property string icon
    property string label
    property color tint: "transparent"
    readonly property color shown: tint.a > 0 ? tint : AppColors.textSecondary
    spacing: 4

    MaterialIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: chip.icon
        size: 16
        color: chip.shown
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: chip.label
        textFormat: Text.PlainText
        color: chip.shown
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 13
    }
}
