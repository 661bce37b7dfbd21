pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// One of the subtitle look's three choices: a header and a wrap of chips, the current one selected.
ColumnLayout {
    id: root
    property string iconName
    property string title
    property var labels: []
    property var swatches: []
    property int current: 0
    signal picked(int index)
    Layout.fillWidth: true
    Layout.margins: 16
    spacing: 8
    RowLayout {
        spacing: 12
        MaterialIcon { name: root.iconName; size: 22; color: AppColors.textSecondary }
        Text {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: root.title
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
            model: root.labels
            delegate: SettingsChip {
                required property string modelData
                required property int index
                objectName: root.objectName + "_" + index
                label: modelData
                swatch: index < root.swatches.length ? root.swatches[index] : "transparent"
                selected: root.current === index
                onClicked: root.picked(index)
            }
        }
    }
}
