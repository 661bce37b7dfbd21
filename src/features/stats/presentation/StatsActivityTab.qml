pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Korvalune

// The statistics activity: viewing calendar, day and hour charts, habits and the most watched channels.
Flickable {
    id: tab
    objectName: "statsActivity"
    // The figures and controller of the statistics page.
    required property statsFigures figures
    required property StatsScreenController controller
    contentHeight: activityColumn.implicitHeight + 32
    clip: true
    ColumnLayout {
        id: activityColumn
        x: 16; y: 16
        width: parent.width - 32
        spacing: 12
        ViewingCalendar { Layout.fillWidth: true }
        StatsSectionHeader { title: S.weeklyActivity; icon: "insights" }
        Rectangle {
            id: chartCard
            Layout.fillWidth: true
            implicitHeight: 240
            radius: 12
            color: AppColors.surface
            property bool hourly: false
            RowLayout {
                id: chips
                x: 12; y: 12
                spacing: 8
                StatsToggleChip { objectName: "statsChipDaily"; text: "Par jour"; chosen: !chartCard.hourly; onClicked: chartCard.hourly = false }
                StatsToggleChip { objectName: "statsChipHourly"; text: "Par heure"; chosen: chartCard.hourly; onClicked: chartCard.hourly = true }
            }
            Item {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: chips.bottom; margins: 12 }
                StatsBarRow {
                    objectName: "statsDailyChart"
                    anchors.fill: parent
                    opacity: chartCard.hourly ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    values: tab.figures.weeklyChart
                    labels: ["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"]
                    highlight: StatsFormatter.todayIndex()
                    barWidth: 24
                }
                Flickable {
                    anchors.fill: parent
                    opacity: chartCard.hourly ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    contentWidth: StatsFormatter.hourlyRowWidth()
                    clip: true
                    StatsBarRow {
                        objectName: "statsHourlyChart"
                        width: StatsFormatter.hourlyRowWidth()
                        height: parent.height
                        values: tab.figures.hourlyChart
                        labels: Array.from({length: 24}, (_, h) => h + "h")
                        highlight: StatsFormatter.currentHour()
                        barWidth: 16
                    }
                }
            }
        }
        StatsSectionHeader { title: S.habitsLabel; icon: "psychology" }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: habits.implicitHeight + 24
            radius: 12
            color: AppColors.surface
            ColumnLayout {
                id: habits
                x: 12; y: 12
                width: parent.width - 24
                StatsHabitRow { icon: "star"; label: S.favoriteDay; value: StatsFormatter.favouriteDayName(tab.figures.weeklyChart); tone: StatsStyle.blue }
                StatsHabitRow { icon: "nightlight"; label: S.nightOwl; value: S.sessionsPercent(StatsFormatter.nightOwlPercent(tab.figures.nightCount, tab.figures.contentCount)); tone: StatsStyle.violet }
                StatsHabitRow { icon: "play_circle"; label: S.totalSessionsLabel; value: String(tab.figures.contentCount); tone: "#4CAF50" }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Repeater {
                        model: 7
                        ColumnLayout {
                            id: dayDot
                            required property int index
                            readonly property real v: tab.figures.weeklyChart[index]
                            readonly property real m: Math.max(1, StatsFormatter.maxOf(tab.figures.weeklyChart))
                            readonly property bool today: index === StatsFormatter.todayIndex()
                            Layout.fillWidth: true
                            Rectangle {
                                Layout.alignment: Qt.AlignHCenter
                                width: 28; height: 28; radius: 14
                                color: parent.v > 0 ? AppColors.withAlpha(AppColors.primary, StatsFormatter.weekDotAlpha(parent.v, parent.m)) : AppColors.surfaceVariant
                                border.width: parent.today ? 2 : 0
                                border.color: AppColors.primary
                                MaterialIcon { anchors.centerIn: parent; visible: dayDot.v > 0; name: "check"; size: 16; color: AppColors.withAlpha(AppColors.textPrimary, StatsFormatter.weekDotCheckAlpha(dayDot.v, dayDot.m)) }
                            }
                            Text { Layout.alignment: Qt.AlignHCenter; text: ["L", "M", "M", "J", "V", "S", "D"][parent.index]; font.bold: parent.today; color: parent.today ? AppColors.primary : AppColors.textSecondary }
                        }
                    }
                }
            }
        }
        StatsSectionHeader { visible: tab.controller.topChannels.count > 0; title: S.topChannelsLabel; icon: "tv" }
        Repeater {
            model: tab.controller.topChannels
            FocusableCard {
                id: channelRow
                required property int index
                required property string name
                required property real minutes
                objectName: "statsTopChannel" + index
                Layout.fillWidth: true
                implicitWidth: 200
                implicitHeight: 48
                radius: 10
                enlargeOnFocus: false
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: AppColors.surface
                    border.color: channelRow.index === 0 ? AppColors.withAlpha(AppColors.primary, 0.4) : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 10
                        Rectangle {
                            width: 28; height: 28; radius: 14
                            color: channelRow.index === 0 ? AppColors.primary : AppColors.surfaceVariant
                            Text { anchors.centerIn: parent; text: channelRow.index + 1; font.bold: true; color: channelRow.index === 0 ? "white" : AppColors.textSecondary }
                        }
                        Text { Layout.fillWidth: true; text: channelRow.name; textFormat: Text.PlainText; elide: Text.ElideRight; color: AppColors.textPrimary }
                        Text { text: StatsFormatter.channelDuration(channelRow.minutes); color: AppColors.primary }
                    }
                }
            }
        }
    }
}
