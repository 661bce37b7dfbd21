pragma ComponentBehavior: Bound
import QtQuick
import Korvalune

// Bars of the figures side by side, each with its value above and its label below; one may be lit.
Item {
    id: bars
    property var values: []
    property var labels: []
    property int highlight: -1
    property real barWidth: 24
    readonly property real maxValue: StatsFormatter.maxOf(values)
    Row {
        anchors.fill: parent
        Repeater {
            model: bars.values.length
            Item {
                id: slot
                required property int index
                readonly property real v: bars.values[index]
                readonly property bool lit: index === bars.highlight
                width: bars.width / bars.values.length
                height: bars.height
                Text { id: barLabel; anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: bar.top; text: StatsFormatter.barLabel(parent.v); font.pixelSize: 10; color: AppColors.textSecondary }
                Rectangle {
                    id: bar
                    objectName: "statsBar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: dayLabel.top
                    anchors.bottomMargin: 4
                    width: bars.barWidth
                    height: StatsFormatter.barHeight(parent.v, bars.maxValue)
                    radius: 4
                    gradient: Gradient {
                        GradientStop { position: 0; color: slot.lit ? StatsStyle.violet : AppColors.withAlpha(StatsStyle.violet, 0.4) }
                        GradientStop { position: 1; color: slot.lit ? AppColors.primary : AppColors.withAlpha(AppColors.primary, 0.6) }
                    }
                }
                Text { id: dayLabel; anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; text: bars.labels[parent.index] || ""; font.pixelSize: 11; font.bold: parent.lit; color: parent.lit ? AppColors.primary : AppColors.textSecondary }
            }
        }
    }
}
