import QtQuick
import Korvalune

// The round avatar of a friend row: the name's first character on the accent colour.
Rectangle {
    property string initial: "?"
    width: 44
    height: 44
    radius: 22
    color: AppColors.withAlpha(AppColors.accent, 0.25)
    Text {
        anchors.centerIn: parent
        text: parent.initial
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTextStyles.titleMedium.family
        font.pixelSize: 18
        font.weight: Font.Bold
    }
}
