import QtQuick
import QtQuick.Layouts
import Korvalune

// Dark, light or grey: three chips of equal width; choosing one hands it to the theme manager.
ColumnLayout {
    id: root
    objectName: "settingsThemeModePicker"
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8
    Text {
        text: S.themeTitle
        color: AppColors.textPrimary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: ["Sombre", "Clair", "Gris"]
            delegate: SettingsChip {
                required property string modelData
                required property int index
                objectName: "themeChip_" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: modelData
                selected: ThemeManager.themeMode === index
                onClicked: ThemeManager.setThemeModeIndex(index)
            }
        }
    }
}
