import QtQuick
import Korvalune

// Takes the place of a screen that failed to build.
Rectangle {
    property string details
    color: AppColors.background
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "⚠️"
            font.pixelSize: 40
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Oups ! Quelque chose a planté"
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font: AppTextStyles.titleLarge.font
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: parent.parent.details
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font: AppTextStyles.bodySmall.font
        }
    }
}
