import QtQuick
import Korvalune

// Stands for a screen that is not built yet: names its route and shows its arguments.
Rectangle {
    id: root
    property string routeName
    property string screenName
    property string location
    property var arguments: ({})
    color: AppColors.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 8
        Text {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screenName
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font: AppTextStyles.titleLarge.font
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.location
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font: AppTextStyles.bodyMedium.font
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            text: {
                const parts = []
                for (const key in root.arguments) {
                    const value = root.arguments[key]
                    if (value !== null && typeof value === "object" && !Array.isArray(value)) parts.push(key)
                    else parts.push(key + " = " + JSON.stringify(value))
                }
                return parts.join("  ·  ")
            }
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font: AppTextStyles.bodySmall.font
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 4
            radius: 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppColors.primary }
                GradientStop { position: 1; color: AppColors.secondary }
            }
        }
    }
}
