import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// Viewing and game figures in four tabs, each loaded the first time it is shown; the summary's figures
// make the profile card shared from the app bar. The achievements screen is pushed over this one.
Rectangle {
    id: screen
    objectName: "statsScreen"
    color: AppColors.background

    property alias controller: controller
    property int currentTab: 0
    // Bumped on each change so bindings that ask the controller about a tab are read again.
    property int revision: 0
    readonly property statsFigures f: controller.figures
    readonly property color violet: "#8B5CF6"
    readonly property color blue: "#4A9EFF"

    StatsScreenController {
        id: controller
        onChanged: screen.revision++
        onShared: (path) => snack.show(S.cardSaved(path), "success")
        onShareFailed: (message) => snack.show(message, "error", 4000)
    }

    function chooseTab(index) {
        currentTab = index
        controller.showTab(index)
    }
    function openAchievements() {
        stack.push(achievementsPage)
    }

    Component {
        id: achievementsPage
        AchievementsScreen { onClosed: stack.pop() }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: mainPage
    }

    ColumnLayout {
            id: mainPage
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                Layout.leftMargin: AppRouter.canPop ? 4 : 16
                spacing: 4
                ToolButton {
                    objectName: "statsBack"
                    visible: AppRouter.canPop
                    contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                    onClicked: AppRouter.pop()
                }
                Text {
                    Layout.fillWidth: true
                    text: S.yourStats
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: AppColors.primary
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "statsRefresh"
                    visible: screen.currentTab === 0
                    enabled: { screen.revision; return !controller.isLoading(0) }
                    contentItem: MaterialIcon { name: "refresh"; color: AppColors.textPrimary }
                    onClicked: controller.refresh(0)
                }
                ToolButton {
                    objectName: "statsShare"
                    Layout.rightMargin: 4
                    enabled: controller.shareEnabled
                    contentItem: MaterialIcon { name: "share"; color: parent.enabled ? screen.blue : AppColors.textSecondary }
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Partager ma carte"
                    onClicked: controller.shareCard()
                }
            }
            FriendsTabBar {
                objectName: "statsTabs"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                namePrefix: "statsTab"
                labels: [S.tabSummary, S.tabActivity, S.tabContent, S.trophies]
                currentIndex: screen.currentTab
                onTabChosen: (index) => screen.chooseTab(index)
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }
            StackLayout {
                objectName: "statsPages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: screen.currentTab
                Repeater {
                    model: [summaryTab, activityTab, contentTab, trophiesTab]
                    Item {
                        id: page
                        required property int index
                        required property var modelData
                        readonly property string error: { screen.revision; return controller.errorText(index) }
                        LazyTab {
                            anchors.fill: parent
                            visible: page.error === ""
                            ready: { screen.revision; return controller.isLoaded(page.index) }
                            content: page.modelData
                        }
                        ColumnLayout {
                            objectName: "statsError" + page.index
                            anchors.centerIn: parent
                            visible: page.error !== ""
                            spacing: 12
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: page.error
                                color: AppColors.textSecondary
                                wrapMode: Text.Wrap
                            }
                            Button {
                                objectName: "statsRetry" + page.index
                                Layout.alignment: Qt.AlignHCenter
                                text: S.retry
                                onClicked: controller.refresh(page.index)
                            }
                        }
                    }
                }
            }
    }

    readonly property string iconFamily: "Font Awesome 6 Free"

    // Shared pieces of the tabs.
    // A button edged in its tone: a Font Awesome glyph and a label.
    component OutlinedAction: T.AbstractButton {
        id: action
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property string glyph
        property bool glyphSolid: true
        property color tone: AppColors.primary
        focusPolicy: Qt.StrongFocus
        padding: 10
        horizontalPadding: 14
        background: Rectangle {
            radius: 10
            color: action.down ? AppColors.withAlpha(action.tone, 0.18) : "transparent"
            border.width: 1.5
            border.color: AppColors.withAlpha(action.tone, 0.8)
        }
        contentItem: Item {
            implicitWidth: actionGlyph.implicitWidth + 8 + actionLabel.implicitWidth
            implicitHeight: Math.max(actionGlyph.implicitHeight, actionLabel.implicitHeight)
            Row {
                anchors.centerIn: parent
                spacing: 8
                Text {
                    id: actionGlyph
                    anchors.verticalCenter: parent.verticalCenter
                    text: action.glyph
                    font.family: screen.iconFamily
                    font.weight: action.glyphSolid ? Font.Black : Font.Normal
                    font.pixelSize: 15
                    color: action.tone
                }
                Text {
                    id: actionLabel
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, action.availableWidth - actionGlyph.implicitWidth - 8)
                    text: action.text
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    color: action.tone
                }
            }
        }
    }
    // One of a pair of chart choices; the chosen one filled.
    component ToggleChip: T.AbstractButton {
        id: chip
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property bool chosen: false
        focusPolicy: Qt.StrongFocus
        padding: 6
        horizontalPadding: 14
        background: Rectangle {
            radius: height / 2
            color: chip.chosen ? AppColors.primary : AppColors.withAlpha(AppColors.surfaceVariant, chip.down ? 1 : 0.6)
        }
        contentItem: Text {
            text: chip.text
            font.weight: Font.DemiBold
            font.pixelSize: 13
            color: chip.chosen ? "white" : AppColors.textSecondary
        }
    }
    component SectionHeader: RowLayout {
        property string title
        property string icon
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8
        MaterialIcon { name: parent.icon; size: 18; color: AppColors.textSecondary }
        Text { text: parent.title; font.pixelSize: 16; font.weight: Font.DemiBold; color: AppColors.textPrimary }
    }
    // The figure cards take the focus even without an action, so the keyboard and a remote walk
    // through every figure and scroll the tab with it.
    component MiniStatCard: FocusableCard {
        id: mini
        property string icon
        property string label
        property string value
        property color tone
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitWidth: 120
        implicitHeight: 88
        enlargeOnFocus: false
        Rectangle {
            anchors.fill: parent
            radius: mini.radius
            color: AppColors.surface
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 2
                MaterialIcon { name: mini.icon; size: 20; color: mini.tone }
                Text { text: mini.value; font.pixelSize: 18; font.bold: true; color: mini.tone; elide: Text.ElideRight; Layout.fillWidth: true }
                Text { text: mini.label; font.pixelSize: 12; color: AppColors.textSecondary; elide: Text.ElideRight; Layout.fillWidth: true }
            }
        }
    }
    component RecordTile: FocusableCard {
        id: tile
        property string icon
        property string label
        property string value
        property color tone
        Layout.fillWidth: true
        implicitWidth: 200
        implicitHeight: 56
        enlargeOnFocus: false
        Rectangle {
            anchors.fill: parent
            radius: tile.radius
            color: AppColors.surface
            RowLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                Rectangle {
                    width: 32; height: 32; radius: 8
                    color: AppColors.withAlpha(tile.tone, 0.15)
                    MaterialIcon { anchors.centerIn: parent; name: tile.icon; size: 18; color: tile.tone }
                }
                Text { Layout.fillWidth: true; text: tile.label; color: AppColors.textPrimary; elide: Text.ElideRight }
                Text { text: tile.value; font.bold: true; color: tile.tone }
            }
        }
    }

    Component {
        id: summaryTab
        Flickable {
            id: summaryFlick
            objectName: "statsSummary"
            contentHeight: summaryColumn.implicitHeight + 32
            clip: true
            // Pulled down this far past the top and let go, the summary loads again.
            readonly property real pullDistance: 60
            readonly property real pulled: Math.max(0, -contentY)
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (pulled >= pullDistance) controller.refresh(0)
            Rectangle {
                objectName: "statsPullIndicator"
                x: (summaryFlick.width - width) / 2
                y: -Math.min(summaryFlick.pulled, summaryFlick.pullDistance) / 2 - height / 2
                width: 36; height: 36; radius: 18
                visible: summaryFlick.pulled > 0
                color: AppColors.surface
                opacity: Math.min(1, summaryFlick.pulled / summaryFlick.pullDistance)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "refresh"
                    size: 22
                    rotation: 270 * Math.min(1, summaryFlick.pulled / summaryFlick.pullDistance)
                    color: summaryFlick.pulled >= summaryFlick.pullDistance ? AppColors.primary : AppColors.textSecondary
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
                            Text { text: screen.f.currentStreak; font.pixelSize: 28; font.bold: true; color: "white" }
                            Text { text: S.consecutiveDays(screen.f.currentStreak); color: "white"; elide: Text.ElideRight; Layout.fillWidth: true }
                        }
                        Rectangle {
                            visible: screen.f.longestStreak > 0
                            radius: 10
                            color: AppColors.withAlpha("#FFB74D", 0.3)
                            implicitWidth: recordText.implicitWidth + 20
                            implicitHeight: 44
                            Row {
                                id: recordText
                                anchors.centerIn: parent
                                spacing: 6
                                Text { anchors.verticalCenter: parent.verticalCenter; text: "\uf091"; font.family: screen.iconFamily; font.weight: Font.Black; color: "#FFB74D" }
                                Text { anchors.verticalCenter: parent.verticalCenter; text: S.streakRecord(screen.f.longestStreak); color: "white" }
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "statsWeeklyCard"
                    visible: screen.f.hasWeeklySummary
                    Layout.fillWidth: true
                    implicitHeight: weeklyColumn.implicitHeight + 24
                    radius: 12
                    color: AppColors.surface
                    id: weeklyCard
                    readonly property var stats: StatsFormatter.weeklyStats(screen.f.weeklyHours, screen.f.weeklyMinutes,
                                                                            screen.f.weeklyTopChannel, screen.f.weeklyStreak)
                    ColumnLayout {
                        id: weeklyColumn
                        x: 12; y: 12
                        width: parent.width - 24
                        spacing: 8
                        RowLayout {
                            MaterialIcon { name: "bar_chart"; size: 18; color: screen.blue }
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
                                    readonly property color tone: kind === "time" ? screen.blue : kind === "topChannel" ? screen.violet : "#FF7043"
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
                    active: screen.f.showClassCard
                    visible: active
                    sourceComponent: RpgClassCard { result: screen.f.classResult }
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
                                Text { anchors.centerIn: parent; text: screen.f.level; font.bold: true; color: "white" }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text { text: screen.f.title; font.weight: Font.DemiBold; color: AppColors.textPrimary; elide: Text.ElideRight; Layout.fillWidth: true }
                                Text { text: screen.f.totalScore + " pts"; color: AppColors.textSecondary }
                            }
                            Rectangle {
                                visible: screen.f.streakDays >= 1
                                radius: 8; color: AppColors.withAlpha("#FF7043", 0.2)
                                implicitWidth: streakBadge.implicitWidth + 12; implicitHeight: 24
                                Row {
                                    id: streakBadge
                                    anchors.centerIn: parent
                                    spacing: 4
                                    Text { anchors.verticalCenter: parent.verticalCenter; text: "\uf06d"; font.family: screen.iconFamily; font.weight: Font.Black; font.pixelSize: 12; color: "#FF7043" }
                                    Text { anchors.verticalCenter: parent.verticalCenter; text: screen.f.streakDays + " j"; font.weight: Font.DemiBold; color: "#FF7043" }
                                }
                            }
                            OutlinedAction {
                                objectName: "statsTrophiesChip"
                                glyph: "\uf091"
                                text: screen.f.unlockedCount + "/" + screen.f.totalCount
                                tone: "#FFB74D"
                                onClicked: screen.openAchievements()
                            }
                        }
                        ProgressBar { Layout.fillWidth: true; value: screen.f.levelProgress }
                        Text { text: screen.f.xpInLevel + " / " + screen.f.xpPerLevel + " XP"; color: AppColors.textSecondary }
                        OutlinedAction {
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
                SectionHeader { title: S.watchTime; icon: "schedule" }
                Rectangle {
                    objectName: "statsTotalCard"
                    Layout.fillWidth: true
                    implicitHeight: 110
                    radius: 16
                    color: AppColors.surface
                    ColumnLayout {
                        anchors.centerIn: parent
                        MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "hourglass_empty"; color: screen.violet }
                        Text { Layout.alignment: Qt.AlignHCenter; text: StatsFormatter.totalHours(screen.f.totalMinutes); font.pixelSize: 30; font.bold: true; color: AppColors.textPrimary }
                        Text { Layout.alignment: Qt.AlignHCenter; text: S.totalWatchTime; color: AppColors.textSecondary }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    MiniStatCard { icon: "date_range"; label: S.thisWeek; value: StatsFormatter.duration(screen.f.weekMinutes); tone: screen.blue }
                    MiniStatCard { icon: "today"; label: S.today; value: StatsFormatter.duration(screen.f.todayMinutes); tone: screen.violet }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    MiniStatCard { icon: "timer"; label: S.avgSession; value: StatsFormatter.duration(screen.f.avgSessionMinutes); tone: "#4CAF50" }
                    MiniStatCard { icon: "military_tech"; label: S.recordSession; value: StatsFormatter.duration(screen.f.bestDayMinutes); tone: "#FFB74D" }
                }
                SectionHeader { title: S.personalRecords; icon: "emoji_events" }
                RecordTile { icon: "local_fire_department"; label: S.longestMarathon; value: StatsFormatter.duration(screen.f.bestDayMinutes); tone: "#FF7043" }
                RecordTile { icon: "bolt"; label: S.currentStreak; value: S.daysCount(screen.f.streakDays); tone: "#FFB74D" }
                RecordTile { icon: "live_tv"; label: S.channelsZapped; value: String(screen.f.liveChannelCount); tone: screen.blue }
                SectionHeader { title: S.connectionLabel; icon: "public" }
                GeoInfoCard { Layout.fillWidth: true; compact: true }
            }
        }
    }

    Component {
        id: activityTab
        Flickable {
            objectName: "statsActivity"
            contentHeight: activityColumn.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: activityColumn
                x: 16; y: 16
                width: parent.width - 32
                spacing: 12
                ViewingCalendar { Layout.fillWidth: true }
                SectionHeader { title: S.weeklyActivity; icon: "insights" }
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
                        ToggleChip { objectName: "statsChipDaily"; text: "Par jour"; chosen: !chartCard.hourly; onClicked: chartCard.hourly = false }
                        ToggleChip { objectName: "statsChipHourly"; text: "Par heure"; chosen: chartCard.hourly; onClicked: chartCard.hourly = true }
                    }
                    Item {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: chips.bottom; margins: 12 }
                        BarRow {
                            objectName: "statsDailyChart"
                            anchors.fill: parent
                            opacity: chartCard.hourly ? 0 : 1
                            Behavior on opacity { NumberAnimation { duration: 300 } }
                            values: screen.f.weeklyChart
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
                            BarRow {
                                objectName: "statsHourlyChart"
                                width: StatsFormatter.hourlyRowWidth()
                                height: parent.height
                                values: screen.f.hourlyChart
                                labels: Array.from({length: 24}, (_, h) => h + "h")
                                highlight: StatsFormatter.currentHour()
                                barWidth: 16
                            }
                        }
                    }
                }
                SectionHeader { title: S.habitsLabel; icon: "psychology" }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: habits.implicitHeight + 24
                    radius: 12
                    color: AppColors.surface
                    ColumnLayout {
                        id: habits
                        x: 12; y: 12
                        width: parent.width - 24
                        HabitRow { icon: "star"; label: S.favoriteDay; value: StatsFormatter.favouriteDayName(screen.f.weeklyChart); tone: screen.blue }
                        HabitRow { icon: "nightlight"; label: S.nightOwl; value: S.sessionsPercent(StatsFormatter.nightOwlPercent(screen.f.nightCount, screen.f.contentCount)); tone: screen.violet }
                        HabitRow { icon: "play_circle"; label: S.totalSessionsLabel; value: String(screen.f.contentCount); tone: "#4CAF50" }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            Repeater {
                                model: 7
                                ColumnLayout {
                                    required property int index
                                    readonly property real v: screen.f.weeklyChart[index]
                                    readonly property real m: Math.max(1, StatsFormatter.maxOf(screen.f.weeklyChart))
                                    readonly property bool today: index === StatsFormatter.todayIndex()
                                    Layout.fillWidth: true
                                    Rectangle {
                                        Layout.alignment: Qt.AlignHCenter
                                        width: 28; height: 28; radius: 14
                                        color: parent.v > 0 ? AppColors.withAlpha(AppColors.primary, StatsFormatter.weekDotAlpha(parent.v, parent.m)) : AppColors.surfaceVariant
                                        border.width: parent.today ? 2 : 0
                                        border.color: AppColors.primary
                                        MaterialIcon { anchors.centerIn: parent; visible: parent.parent.v > 0; name: "check"; size: 16; color: AppColors.withAlpha(AppColors.textPrimary, StatsFormatter.weekDotCheckAlpha(parent.parent.v, parent.parent.m)) }
                                    }
                                    Text { Layout.alignment: Qt.AlignHCenter; text: ["L", "M", "M", "J", "V", "S", "D"][parent.index]; font.bold: parent.today; color: parent.today ? AppColors.primary : AppColors.textSecondary }
                                }
                            }
                        }
                    }
                }
                SectionHeader { visible: controller.topChannels.count > 0; title: S.topChannelsLabel; icon: "tv" }
                Repeater {
                    model: controller.topChannels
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
    }

    component HabitRow: RowLayout {
        property string icon
        property string label
        property string value
        property color tone
        Layout.fillWidth: true
        MaterialIcon { name: parent.icon; size: 18; color: parent.tone }
        Text { Layout.fillWidth: true; text: parent.label; color: AppColors.textSecondary; elide: Text.ElideRight }
        Text { text: parent.value; font.weight: Font.DemiBold; color: parent.tone }
    }

    component BarRow: Item {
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
                    required property int index
                    readonly property real v: bars.values[index]
                    readonly property bool lit: index === bars.highlight
                    width: bars.width / bars.values.length
                    height: bars.height
                    Text { id: barLabel; anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: bar.top; text: StatsFormatter.barLabel(parent.v); font.pixelSize: 10; color: AppColors.textSecondary }
                    Rectangle {
                        id: bar
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: dayLabel.top
                        anchors.bottomMargin: 4
                        width: bars.barWidth
                        height: StatsFormatter.barHeight(parent.v, bars.maxValue)
                        radius: 4
                        gradient: Gradient {
                            GradientStop { position: 0; color: parent.parent.lit ? screen.violet : AppColors.withAlpha(screen.violet, 0.4) }
                            GradientStop { position: 1; color: parent.parent.lit ? AppColors.primary : AppColors.withAlpha(AppColors.primary, 0.6) }
                        }
                    }
                    Text { id: dayLabel; anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; text: bars.labels[parent.index] || ""; font.pixelSize: 11; font.bold: parent.lit; color: parent.lit ? AppColors.primary : AppColors.textSecondary }
                }
            }
        }
    }

    Component {
        id: contentTab
        Flickable {
            objectName: "statsContent"
            contentHeight: contentColumn.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: contentColumn
                x: 16; y: 16
                width: parent.width - 32
                spacing: 12
                SectionHeader { title: S.contentExplored; icon: "explore" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    MiniStatCard { icon: "live_tv"; label: S.channelsSeen; value: String(screen.f.liveChannelCount); tone: screen.blue }
                    MiniStatCard { icon: "movie"; label: S.contentSeen; value: String(screen.f.contentCount); tone: screen.violet }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    MiniStatCard { icon: "category"; label: S.genresExplored; value: String(screen.f.categoryCount); tone: "#4CAF50" }
                    MiniStatCard { icon: "favorite"; label: S.favoriteGenre; value: StatsFormatter.topGenreName(screen.f.genreMinutes); tone: "#FFB74D" }
                }
                Rectangle {
                    objectName: "statsGenreBars"
                    visible: screen.f.genreMinutes.length > 0
                    Layout.fillWidth: true
                    implicitHeight: genreColumn.implicitHeight + 24
                    radius: 12
                    color: AppColors.surface
                    ColumnLayout {
                        id: genreColumn
                        x: 12; y: 12
                        width: parent.width - 24
                        Repeater {
                            model: StatsFormatter.genreBars(screen.f.genreMinutes)
                            RowLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Text { Layout.preferredWidth: 70; text: parent.modelData.label; textFormat: Text.PlainText; elide: Text.ElideRight; color: AppColors.textPrimary }
                                Rectangle {
                                    Layout.fillWidth: true; height: 10; radius: 5
                                    color: AppColors.withAlpha(AppColors.surfaceVariant, 0.5)
                                    Rectangle { width: parent.width * parent.parent.modelData.fraction; height: parent.height; radius: 5; color: parent.parent.modelData.color }
                                }
                                Text { Layout.preferredWidth: 36; horizontalAlignment: Text.AlignRight; text: parent.modelData.percent + "%"; font.bold: true; color: parent.modelData.color }
                            }
                        }
                    }
                }
                SectionHeader { visible: screen.f.categoryMinutes.length > 0; title: S.languageBreakdown; icon: "translate" }
                Text {
                    visible: screen.f.categoryMinutes.length > 0
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: StatsFormatter.languageHeadline(screen.f.categoryMinutes)
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                    wrapMode: Text.Wrap
                }
                RingCard { visible: screen.f.categoryMinutes.length > 0; slices: StatsFormatter.languageSlices(screen.f.categoryMinutes); showDuration: false }
                SectionHeader { visible: screen.f.categoryMinutes.length > 0; title: S.genreBreakdown; icon: "pie_chart" }
                RingCard { visible: screen.f.categoryMinutes.length > 0; slices: StatsFormatter.kindSlices(screen.f.categoryMinutes); showDuration: true }
                Repeater {
                    model: screen.f.categoryMinutes.length > 1 ? StatsFormatter.perLanguageDetails(screen.f.categoryMinutes) : []
                    ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Text { text: parent.modelData.label; font.bold: true; color: AppColors.textPrimary }
                        Repeater {
                            model: parent.modelData.kinds
                            RowLayout {
                                required property var modelData
                                Layout.leftMargin: 16
                                Text { Layout.fillWidth: true; text: parent.modelData.label; color: AppColors.textSecondary }
                                Rectangle {
                                    width: 80; height: 6; radius: 3
                                    color: AppColors.withAlpha(AppColors.surfaceVariant, 0.5)
                                    Rectangle { width: 80 * parent.parent.modelData.fraction; height: 6; radius: 3; color: AppColors.withAlpha(screen.blue, parent.parent.modelData.percent / 200 + 0.5) }
                                }
                                Text { Layout.preferredWidth: 32; horizontalAlignment: Text.AlignRight; text: parent.modelData.percent + "%"; color: AppColors.textPrimary }
                            }
                        }
                    }
                }
            }
        }
    }

    component RingCard: Rectangle {
        id: ringCard
        property var slices: []
        property bool showDuration: false
        Layout.fillWidth: true
        implicitHeight: Math.max(144, legend.implicitHeight + 24)
        radius: 12
        color: AppColors.surface
        Canvas {
            id: ring
            x: 12; y: 12
            width: 120; height: 120
            property var values: ringCard.slices
            onValuesChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                let total = 0
                for (const s of values) total += s.minutes
                if (total <= 0) return
                let angle = -Math.PI / 2
                for (const s of values) {
                    const sweep = s.minutes / total * 2 * Math.PI
                    ctx.beginPath()
                    ctx.moveTo(60, 60)
                    ctx.arc(60, 60, 60, angle, angle + sweep, false)
                    ctx.closePath()
                    ctx.fillStyle = s.color
                    ctx.fill()
                    angle += sweep
                }
                ctx.beginPath()
                ctx.arc(60, 60, 30, 0, 2 * Math.PI, false)
                ctx.fillStyle = ringCard.color
                ctx.fill()
            }
        }
        ColumnLayout {
            id: legend
            anchors { left: ring.right; right: parent.right; top: parent.top; margins: 12 }
            Repeater {
                model: ringCard.slices
                RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Rectangle { width: 10; height: 10; radius: 5; color: parent.modelData.color }
                    Text { Layout.fillWidth: true; text: parent.modelData.label; textFormat: Text.PlainText; elide: Text.ElideRight; color: AppColors.textPrimary }
                    Text { text: parent.modelData.percent + "%"; font.bold: true; color: parent.modelData.color }
                    Text { visible: ringCard.showDuration; text: parent.modelData.duration; color: AppColors.textSecondary }
                }
            }
        }
    }

    Component {
        id: trophiesTab
        Flickable {
            objectName: "statsTrophies"
            contentHeight: trophyColumn.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: trophyColumn
                x: 16; y: 16
                width: parent.width - 32
                spacing: 12
                SectionHeader { title: S.progressionLabel; icon: "trending_up" }
                Rectangle {
                    objectName: "statsLevelCard"
                    Layout.fillWidth: true
                    implicitHeight: levelColumn.implicitHeight + 24
                    radius: 12
                    color: AppColors.surface
                    ColumnLayout {
                        id: levelColumn
                        x: 12; y: 12
                        width: parent.width - 24
                        RowLayout {
                            Layout.fillWidth: true
                            Text { text: S.level + " " + screen.f.level; font.bold: true; color: AppColors.textPrimary }
                            Text { text: screen.f.title; color: AppColors.primary; Layout.fillWidth: true; elide: Text.ElideRight }
                            Text { objectName: "statsNextRank"; text: "→ " + S.levelShort(screen.f.level + 1) + " — " + StatsFormatter.nextRankTitle(screen.f.level); color: AppColors.textSecondary }
                        }
                        ProgressBar { Layout.fillWidth: true; value: screen.f.levelProgress }
                        Text { objectName: "statsXpText"; text: S.xpForNextLevel(screen.f.xpInLevel, screen.f.xpPerLevel, screen.f.level + 1); color: AppColors.textSecondary }
                    }
                }
                Text { visible: controller.almostUnlocked.count > 0; text: S.nextTrophies; font.weight: Font.DemiBold; color: AppColors.textPrimary }
                Repeater {
                    model: controller.almostUnlocked
                    FocusableCard {
                        id: almost
                        required property int index
                        required property var achievement
                        required property string title
                        required property string description
                        required property real progress
                        required property int percent
                        required property var iconColors
                        objectName: "statsAlmost" + index
                        Layout.fillWidth: true
                        implicitWidth: 200
                        implicitHeight: 64
                        enlargeOnFocus: false
                        Rectangle {
                            anchors.fill: parent
                            radius: almost.radius
                            color: AppColors.surface
                            RowLayout {
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 10
                                AchievementIcon {
                                    achievement: almost.achievement
                                    size: 40
                                    locked: true
                                    colors: almost.iconColors
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Text { text: almost.title; textFormat: Text.PlainText; font.weight: Font.DemiBold; color: AppColors.textPrimary; elide: Text.ElideRight; Layout.fillWidth: true }
                                    Text { text: almost.description; textFormat: Text.PlainText; color: AppColors.textSecondary; elide: Text.ElideRight; Layout.fillWidth: true }
                                }
                                ColumnLayout {
                                    Text { objectName: "statsAlmostPercent"; text: almost.percent + "%"; font.bold: true; color: AppColors.primary; Layout.alignment: Qt.AlignRight }
                                    ProgressBar { Layout.preferredWidth: 60; value: almost.progress }
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    visible: controller.recentUnlocked.count > 0
                    Layout.fillWidth: true
                    Text { Layout.fillWidth: true; text: S.lastTrophies; font.weight: Font.DemiBold; color: AppColors.textPrimary }
                    T.AbstractButton {
                        id: seeAll
                        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
                        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
                        objectName: "statsSeeAll"
                        text: S.seeAll
                        focusPolicy: Qt.StrongFocus
                        padding: 8
                        background: Rectangle { radius: 8; color: seeAll.down ? AppColors.withAlpha(AppColors.primary, 0.15) : "transparent" }
                        contentItem: Text { text: seeAll.text; font.weight: Font.DemiBold; color: AppColors.primary }
                        onClicked: screen.openAchievements()
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: controller.recentUnlocked
                        FocusableCard {
                            id: chip
                            required property int index
                            required property var achievement
                            required property string title
                            required property color tone
                            required property var iconColors
                            objectName: "statsRecent" + index
                            width: 104; height: 104
                            implicitWidth: 104; implicitHeight: 104
                            Rectangle {
                                anchors.fill: parent
                                radius: chip.radius
                                color: AppColors.withAlpha(chip.tone, 0.15)
                                border.color: AppColors.withAlpha(chip.tone, 0.35)
                                Column {
                                    anchors.centerIn: parent
                                    width: parent.width - 12
                                    spacing: 6
                                    AchievementIcon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        achievement: chip.achievement
                                        size: 40
                                        locked: false
                                        colors: chip.iconColors
                                    }
                                    Text {
                                        width: parent.width
                                        text: chip.title
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        horizontalAlignment: Text.AlignHCenter
                                        font.pixelSize: 12
                                        color: AppColors.textPrimary
                                    }
                                }
                            }
                        }
                    }
                }
                OutlinedAction {
                    objectName: "statsSeeAllTrophies"
                    Layout.fillWidth: true
                    glyph: "\uf091"
                    text: S.seeAllTrophies(screen.f.unlockedCount, screen.f.totalCount)
                    tone: AppColors.primary
                    onClicked: screen.openAchievements()
                }
            }
        }
    }

    SnackBar { id: snack }
}
