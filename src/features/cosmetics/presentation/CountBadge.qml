import QtQuick
import Korvalune

// A small count after a tab's name.
Rectangle {
    property int count: 0
    implicitWidth: Math.max(18, label.implicitWidth + 10)
    implicitHeight: label.implicitHeight + 4
    radius: 8
    color: AppColors.surfaceVariant
    Text {
        id: label
        objectName: "countText"
        anchors.centerIn: parent
        text: String(parent.count)
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 9
        font.weight: Font.DemiBold
        color: AppColors.textSecondary
    }
}
