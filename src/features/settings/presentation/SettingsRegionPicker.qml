pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The regions whose categories come first: one chip per region, selected ones in the primary colour.
Column {
    id: root
    objectName: "settingsRegionPicker"
    spacing: 8

    property RegionPicker picker: RegionPicker {}

    Row {
        spacing: 8
        width: parent.width
        MaterialIcon { name: "public"; size: 20; color: AppColors.primary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            text: S.priorityCategories
            color: AppColors.textPrimary
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        text: S.priorityDesc
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodySmall.family
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: root.picker.regions
            delegate: T.AbstractButton {
                id: chip
                required property string code
                required property string chipText
                required property bool selected
                objectName: "regionChip_" + code
                focusPolicy: Qt.StrongFocus
                checkable: false
                implicitWidth: label.implicitWidth + 24
                implicitHeight: 34
                onClicked: root.picker.toggle(chip.code)
                background: Rectangle {
                    radius: 17
                    color: chip.down ? AppColors.withAlpha(AppColors.primary, 0.3)
                         : chip.selected ? AppColors.withAlpha(AppColors.primary, 0.16) : AppColors.surfaceVariant
                    border.width: 1
                    border.color: chip.selected ? AppColors.primary : AppColors.withAlpha(AppColors.textSecondary, 0.3)
                }
                contentItem: Text {
                    id: label
                    text: chip.chipText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: chip.selected ? AppColors.primary : AppColors.textSecondary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                }
            }
        }
    }
}
