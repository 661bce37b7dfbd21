pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// The eight accent colours as swatches spread across one row.
ColumnLayout {
    id: root
    objectName: "settingsAccentColorPicker"
    readonly property var swatches: ["#FF4A9EFF", "#FF8B5CF6", "#FFFF6B6B", "#FF10B981", "#FFF59E0B", "#FFEC4899", "#FF06B6D4", "#FFFF8C00"]
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 16
    RowLayout {
        spacing: 12
        MaterialIcon { name: "palette"; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: S.accentColor
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            elide: Text.ElideRight
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 0
        Repeater {
            model: root.swatches
            delegate: Item {
                id: cell
                required property string modelData
                required property int index
                Layout.fillWidth: true
                implicitHeight: 44
                SettingsColorCircle {
                    objectName: "accentSwatch_" + cell.index
                    anchors.centerIn: parent
                    swatch: cell.modelData
                    selected: Qt.colorEqual(ThemeManager.accentColor, cell.modelData)
                    onClicked: ThemeManager.setAccent(swatch)
                }
            }
        }
    }
}
