import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The statistics summary: streak, this week, class card, level and trophies, watch time, records and
// connection. Pulled down far enough past the top and let go, it loads again.
Flickable {
    id: tab
    objectName: "statsSummary"
    // The figures and controller of the statistics page; a trophy button asks it for the achievements page.
    required property statsFigures figures
    required property StatsScreenController controller
    signal achievementsAsked()
    contentHeight: summaryColumn.implicitHeight + 32
    clip: true
    // Pulled down this far past the top and let go, the summary loads again.
    readonly property real pullDistance: 60
    readonly property real pulled: Math.max(0, -contentY)
    boundsBehavior: Flickable.DragOverBounds
    onDragEnded: if (pulled >= pullDistance) tab.controller.refresh(0)
    Rectangle {
        objectName: "statsPullIndicator"
        x: (tab.width - width) / 2
        y: -Math.min(tab.pulled, tab.pullDistance) / 2 - height / 2
        width: 36; height: 36; radius: 18
        visible: tab.pulled > 0
        color: AppColors.surface
        opacity: Math.min(1, tab.pulled / tab.pullDistance)
        MaterialIcon {
            anchors.centerIn: parent
            name: "refresh"
            size: 22
            rotation: 270 * Math.min(1, tab.pulled / tab.pullDistance)
            color: tab.pulled >= tab.pullDistance ? AppColors.primary : AppColors.textSecondary
        }
    }
    ColumnLayout {
        id: summaryColumn
        x: 16; y: 16
        width: parent.width - 32
        spacing: 12
        Rectangle {
            objectName: "statsStreakCounter"
            Layout.fillWidth: true
            implicitHeight: 88
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#FF7043" }
                GradientStop { position: 1; color: "#FF5722" }
            }
            RowLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                MaterialIcon { name: "local_fire_department"; size: 36; color: "white" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text { text: tab.figures.currentStreak; font.pixelSize: 28; font.bold: true; color: "white" }
                    Text { text: S.consecutiveDays(tab.figures.currentStreak); color: "white"; elide: Text.ElideRight; Layout.fillWidth: true }
                }
                Rectangle {
                    visible: tab.figures.longestStreak > 0
                    radius: 10
                    color: AppColors.withAlpha("#FFB74D", 0.3)
                    implicitWidth: recordText.implicitWidth + 20
                    implicitHeight: 44
                    Row {
                        id: recordText
                        anchors.centerIn: parent
                        spacing: 6
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "\uf091"; font.family: StatsStyle.iconFamily; font.weight: Font.Black; color: "#FFB74D" }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: S.streakRecord(tab.figures.longestStreak); color: "white" }
                    }
                }
            }
        }
        Rectangle {
            objectName: "statsWeeklyCard"
            visible: tab.figures.hasWeeklySummary
            Layout.fillWidth: true
            implicitHeight: weeklyColumn.implicitHeight + 24
            radius: 12
            color: AppColors.surface
            id: weeklyCard
            readonly property var stats: StatsFormatter.weeklyStats(tab.figures.weeklyHours, tab.figures.weeklyMinutes,
                                                                    tab.figures.weeklyTopChannel, tab.figures.weeklyStreak)
            ColumnLayout {
                id: weeklyColumn
                x: 12; y: 12
                width: parent.width - 24
                spacing: 8
                RowLayout {
                    MaterialIcon { name: "bar_chart"; size: 18; color: StatsStyle.blue }
                    Text { text: S.thisWeek; font.weight: Font.DemiBold; color: AppColors.textPrimary }
                }
                Text { objectName: "statsNoActivity"; visible: weeklyCard.stats.length === 0; text: S.noActivityThisWeek; color: AppColors.textSecondary }
                RowLayout {
                    visible: weeklyCard.stats.length > 0
                    Layout.fillWidth: true
                    Repeater {
                        model: weeklyCard.stats
                        ColumnLayout {
                            id: weeklyStat
                            required property var modelData
                            readonly property string kind: modelData.kind
                            readonly property color tone: kind === "time" ? StatsStyle.blue : kind === "topChannel" ? StatsStyle.violet : "#FF7043"
                            objectName: "statsWeeklyStat_" + kind
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            spacing: 2
                            MaterialIcon {
                                Layout.alignment: Qt.AlignHCenter
                                name: weeklyStat.kind === "time" ? "schedule" : weeklyStat.kind === "topChannel" ? "tv" : "local_fire_department"
                                size: 20
                                color: weeklyStat.tone
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: weeklyStat.modelData.value
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: weeklyStat.kind === "topChannel" ? 14 : 20
                                font.bold: true
                                color: weeklyStat.tone
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: weeklyStat.kind === "time" ? S.watchTime : weeklyStat.kind === "topChannel" ? S.topChannelThisWeek : S.streakDays
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: AppColors.textSecondary
                            }
                        }
                    }
                }
            }
        }
        Loader {
            objectName: "statsClassCard"
            Layout.fillWidth: true
            active: tab.figures.showClassCard
            visible: active
            // qmllint disable unqualified
            // Qt 6.4 refuses `pragma ComponentBehavior: Bound` for a Loader's component, so qmllint cannot
            // tell this use of the tab's id is sound.
            sourceComponent: RpgClassCard { result: tab.figures.classResult }
            // qmllint enable unqualified
        }
        Rectangle {
            objectName: "statsProfileHeader"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 24
            radius: 12
            color: AppColors.surface
            ColumnLayout {
                id: headerColumn
                x: 12; y: 12
                width: parent.width - 24
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Rectangle {
                        width: 44; height: 44; radius: 22; color: AppColors.primary
                        Text { anchors.centerIn: parent; text: tab.figures.level; font.bold: true; color: "white" }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        // Set rather than left to the text: a set alignment is mirrored with the row in right-to-left
                        // languages, while a Latin title would keep to the left, far from the level circle.
                        Text { objectName: "statsProfileTitle"; text: tab.figures.title; font.weight: Font.DemiBold; color: AppColors.textPrimary; elide: Text.ElideRight; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft }
                        Text { text: tab.figures.totalScore + " pts"; color: AppColors.textSecondary }
                    }
                    Rectangle {
                        visible: tab.figures.streakDays >= 1
                        radius: 8; color: AppColors.withAlpha("#FF7043", 0.2)
                        implicitWidth: streakBadge.implicitWidth + 12; implicitHeight: 24
                        Row {
                            id: streakBadge
                            anchors.centerIn: parent
                            spacing: 4
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "\uf06d"; font.family: StatsStyle.iconFamily; font.weight: Font.Black; font.pixelSize: 12; color: "#FF7043" }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: tab.figures.streakDays + " j"; font.weight: Font.DemiBold; color: "#FF7043" }
                        }
                    }
                    StatsOutlinedAction {
                        objectName: "statsTrophiesChip"
                        glyph: "\uf091"
                        text: tab.figures.unlockedCount + "/" + tab.figures.totalCount
                        tone: "#FFB74D"
                        onClicked: tab.achievementsAsked()
                    }
                }
                ProgressBar { Layout.fillWidth: true; value: tab.figures.levelProgress }
                Text { text: tab.figures.xpInLevel + " / " + tab.figures.xpPerLevel + " XP"; color: AppColors.textSecondary }
                StatsOutlinedAction {
                    objectName: "statsSeeProfile"
                    Layout.fillWidth: true
                    glyph: "\uf007"
                    glyphSolid: false
                    text: S.seeMyProfile
                    tone: AppColors.primary
                    onClicked: AppRouter.push("/settings")
                }
            }
        }
        StatsSectionHeader { title: S.watchTime; icon: "schedule" }
        Rectangle {
            objectName: "statsTotalCard"
            Layout.fillWidth: true
            implicitHeight: 110
            radius: 16
            color: AppColors.surface
            ColumnLayout {
                anchors.centerIn: parent
                MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "hourglass_empty"; color: StatsStyle.violet }
                Text { Layout.alignment: Qt.AlignHCenter; text: StatsFormatter.totalHours(tab.figures.totalMinutes); font.pixelSize: 30; font.bold: true; color: AppColors.textPrimary }
                Text { Layout.alignment: Qt.AlignHCenter; text: S.totalWatchTime; color: AppColors.textSecondary }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            StatsMiniStatCard { icon: "date_range"; label: S.thisWeek; value: StatsFormatter.duration(tab.figures.weekMinutes); tone: StatsStyle.blue }
            StatsMiniStatCard { icon: "today"; label: S.today; value: StatsFormatter.duration(tab.figures.todayMinutes); tone: StatsStyle.violet }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            StatsMiniStatCard { icon: "timer"; label: S.avgSession; value: StatsFormatter.duration(tab.figures.avgSessionMinutes); tone: "#4CAF50" }
            StatsMiniStatCard { icon: "military_tech"; label: S.recordSession; value: StatsFormatter.duration(tab.figures.bestDayMinutes); tone: "#FFB74D" }
        }
        StatsSectionHeader { title: S.personalRecords; icon: "emoji_events" }
        StatsRecordTile { icon: "local_fire_department"; label: S.longestMarathon; value: StatsFormatter.duration(tab.figures.bestDayMinutes); tone: "#FF7043" }
        StatsRecordTile { icon: "bolt"; label: S.currentStreak; value: S.daysCount(tab.figures.streakDays); tone: "#FFB74D" }
        StatsRecordTile { icon: "live_tv"; label: S.channelsZapped; value: String(tab.figures.liveChannelCount); tone: StatsStyle.blue }
        StatsSectionHeader { title: S.connectionLabel; icon: "public" }
        GeoInfoCard { Layout.fillWidth: true; compact: true }
    }
}
