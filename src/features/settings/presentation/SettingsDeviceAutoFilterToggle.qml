import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The category sorter's device filter as a switch row, outside any section card.
RowLayout {
    id: root
    objectName: "settingsDeviceAutoFilter"
    spacing: 12

    property DeviceAutoFilterSwitch filter: DeviceAutoFilterSwitch {}

    MaterialIcon { name: "devices"; size: 22; color: AppColors.textSecondary }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.deviceAutoFilter
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyLarge.family
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Text {
            objectName: "deviceAutoFilterSubtitle"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            // Worked out in the language of the moment: read again when the language changes.
            text: S.localeName ? root.filter.subtitle : ""
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    Switch {
        objectName: "deviceAutoFilterSwitch"
        checked: root.filter.enabled
        onToggled: root.filter.enabled = checked
    }
}
