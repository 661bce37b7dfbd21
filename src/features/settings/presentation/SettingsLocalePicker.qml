pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// The twelve interface languages, each named in itself; the current one is selected.
ColumnLayout {
    id: root
    objectName: "settingsLocalePicker"
    required property DisplaySettings settings
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8
    RowLayout {
        spacing: 12
        MaterialIcon { name: "translate"; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.language
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            elide: Text.ElideRight
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.settings.languages
            delegate: SettingsChip {
                required property var modelData
                objectName: "languageChip_" + modelData.code
                readonly property bool current: root.settings.isLanguageOf(modelData.code, ThemeManager.locale)
                label: modelData.flag + " " + modelData.name
                selected: current
                bordered: false
                labelColor: current ? AppColors.primary : AppColors.textSecondary
                onClicked: ThemeManager.setLocaleCode(modelData.code)
            }
        }
    }
}
