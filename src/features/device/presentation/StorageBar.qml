import QtQuick
import QtQuick.Layouts
import Korvalune

// A usage line ("<label>" and the percentage) over a bar filled to the percentage.
ColumnLayout {
    id: bar
    property var usage: ({})
    readonly property color tone: usage.color || "#4A9EFF"
    spacing: 6
    RowLayout {
        Layout.fillWidth: true
        // The label's alignment is set and the fill anchored, so right-to-left languages mirror the line and the bar.
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: bar.usage.label || ""
            color: AppColors.textPrimary
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 13
            elide: Text.ElideRight
        }
        Text {
            objectName: "storageBarPercent"
            text: bar.usage.percentText || ""
            color: bar.tone
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 8
        radius: 4
        color: AppColors.surfaceVariant
        Rectangle {
            objectName: "storageBarFill"
            anchors.left: parent.left
            width: parent.width * (bar.usage.percent || 0) / 100
            height: parent.height
            radius: 4
            color: bar.tone
        }
    }
}
