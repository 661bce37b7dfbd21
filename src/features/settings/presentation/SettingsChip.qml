import QtQuick
import QtQuick.Templates as T
import Korvalune

// A choice chip of the settings: selected in the primary colour at 30 % opacity.
T.AbstractButton {
    id: chip
    property string label
    property bool selected: false
    property color swatch: "transparent"
    property string fontFamily: AppTextStyles.bodySmall.family
    property bool bordered: true
    property color labelColor: AppColors.textPrimary

    focusPolicy: Qt.StrongFocus
    implicitHeight: 34
    implicitWidth: Math.min(labelText.implicitWidth + (swatch.a > 0 ? 20 : 0) + 24, 280)
    background: Rectangle {
        radius: 17
        color: chip.selected ? AppColors.withAlpha(AppColors.primary, 0.3)
             : chip.down ? AppColors.withAlpha(AppColors.textSecondary, 0.2) : AppColors.surfaceVariant
        border.width: chip.bordered ? 1 : 0
        border.color: chip.selected ? AppColors.primary : AppColors.withAlpha(AppColors.textSecondary, 0.3)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, chip.width - 24)
            spacing: 6
            Rectangle {
                visible: chip.swatch.a > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 14; height: 14; radius: 7
                color: chip.swatch
                border.width: 1
                border.color: AppColors.textSecondary
            }
            Text {
                id: labelText
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.width - 24 - (chip.swatch.a > 0 ? 20 : 0))
                text: chip.label
                textFormat: Text.PlainText
                color: chip.labelColor
                font.family: chip.fontFamily
                font.pixelSize: 12
                font.weight: chip.selected ? Font.DemiBold : Font.Normal
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
