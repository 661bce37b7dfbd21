import QtQuick
import Korvalune

// One score of MultiRatingBar: an icon (or a short brand text) in the chip's colour, the score in bold
// and an optional muted line under it.
Rectangle {
    id: chip

    property string iconName
    property string brandText
    property color chipColor: "white"
    property string value
    property string subText

    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(36, row.implicitHeight + 12)
    radius: 8
    color: AppColors.surfaceVariant

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            visible: chip.brandText === ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 18
            color: chip.chipColor
        }
        Rectangle {
            visible: chip.brandText !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: brand.implicitWidth + 8
            height: 18
            radius: 3
            color: chip.chipColor
            Text {
                id: brand
                anchors.centerIn: parent
                text: chip.brandText
                textFormat: Text.PlainText
                color: "black"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
                font.bold: true
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: chip.value
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
                font.bold: true
            }
            Text {
                visible: chip.subText !== ""
                text: chip.subText
                textFormat: Text.PlainText
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 11
            }
        }
    }
}
