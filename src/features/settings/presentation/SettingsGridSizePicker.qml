pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// Poster-grid density: five chips of equal width.
ColumnLayout {
    id: root
    objectName: "settingsGridSizePicker"
    required property DisplaySettings settings
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8
    RowLayout {
        spacing: 12
        MaterialIcon { name: "grid_view"; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.gridSize
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            elide: Text.ElideRight
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: [S.gridMicro, S.gridTiny, S.gridCompact, S.gridNormal, S.gridLarge]
            delegate: SettingsChip {
                required property string modelData
                required property int index
                objectName: "gridChip_" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: 0
                label: modelData
                selected: root.settings.gridSize === index
                onClicked: root.settings.gridSize = index
            }
        }
    }
}
