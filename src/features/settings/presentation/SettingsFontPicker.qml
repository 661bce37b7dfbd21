pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// The interface font: one chip per family, each in its own family; its own copy of the choice.
ColumnLayout {
    id: root
    objectName: "settingsFontPicker"
    property int choice: ThemeManager.fontPreference
    Component.onCompleted: choice = ThemeManager.fontPreference
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8
    RowLayout {
        spacing: 12
        MaterialIcon { name: "font_download"; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.fontFamily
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
            model: ThemeManager.fontFamilies()
            delegate: SettingsChip {
                required property string modelData
                required property int index
                objectName: "fontChip_" + index
                label: modelData
                fontFamily: modelData
                selected: root.choice === index
                onClicked: {
                    root.choice = index
                    ThemeManager.setFontPreferenceIndex(index)
                }
            }
        }
    }
}
