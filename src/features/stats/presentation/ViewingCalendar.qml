pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The last 365 days as a heat map: one square per day, a column per week, Monday at the top.
Rectangle {
    id: calendar
    objectName: "viewingCalendar"
    radius: 12
    color: AppColors.surface
    border.width: 0.5
    border.color: AppColors.surfaceVariant
    implicitHeight: calendarData.loading ? 140 : content.implicitHeight + 32

    readonly property color violet: "#8B5CF6"
    readonly property real cell: calendarData.cellSize(content.width)

    function stepColor(step) {
        return step <= 0 ? AppColors.surfaceVariant : AppColors.withAlpha(violet, calendarData.stepAlpha(step))
    }

    ViewingCalendarModel { id: calendarData }

    BusyIndicator { anchors.centerIn: parent; visible: calendarData.loading; width: 32; height: 32 }

    ColumnLayout {
        id: content
        visible: !calendarData.loading
        x: 16; y: 16
        width: parent.width - 32
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon { name: "calendar_month"; size: 18; color: calendar.violet }
            Text { Layout.fillWidth: true; text: S.viewingHistory; font.weight: Font.DemiBold; color: AppColors.textPrimary; elide: Text.ElideRight }
            Rectangle {
                radius: 8
                color: AppColors.withAlpha(calendar.violet, 0.15)
                implicitWidth: badge.implicitWidth + 16
                implicitHeight: badge.implicitHeight + 6
                Text { id: badge; objectName: "calendarBadge"; anchors.centerIn: parent; text: calendarData.badge; color: calendar.violet; font.pixelSize: 12 }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 12
            implicitHeight: 18 + 7 * (calendar.cell + 2) - 2
            FontMetrics { id: monthMetrics; font.pixelSize: 10; font.weight: Font.Medium }
            Repeater {
                // On a narrow card the weeks are a few pixels wide: a name that would run into the one
                // before it is left out rather than drawn over it.
                model: {
                    const kept = []
                    let end = -Infinity
                    for (const label of calendarData.monthLabels) {
                        const x = 22 + label.column * (calendar.cell + 2)
                        if (x < end) continue
                        kept.push(label)
                        end = x + monthMetrics.advanceWidth(label.text) + 3
                    }
                    return kept
                }
                Text {
                    required property var modelData
                    x: 22 + modelData.column * (calendar.cell + 2)
                    y: 0
                    text: modelData.text
                    font: monthMetrics.font
                    color: AppColors.textSecondary
                }
            }
            Repeater {
                model: ["L", "", "M", "", "V", "", ""]
                Text {
                    required property int index
                    required property string modelData
                    x: 0
                    y: 18 + index * (calendar.cell + 2)
                    height: calendar.cell + 2
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font.pixelSize: 10
                    color: AppColors.textSecondary
                }
            }
            Repeater {
                model: calendarData.cells
                Rectangle {
                    required property int column
                    required property int row
                    required property int step
                    x: 22 + column * (calendar.cell + 2)
                    y: 18 + row * (calendar.cell + 2)
                    width: calendar.cell
                    height: calendar.cell
                    radius: calendar.cell / 4
                    color: calendar.stepColor(step)
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 10
            spacing: 2
            Text { text: S.calendarLess + " "; font.pixelSize: 10; color: AppColors.textSecondary }
            Repeater {
                model: 5
                Rectangle { required property int index; width: 10; height: 10; radius: 2; color: calendar.stepColor(index) }
            }
            Text { text: " " + S.calendarMore; font.pixelSize: 10; color: AppColors.textSecondary }
        }
    }
}
