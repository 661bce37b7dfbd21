import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvalune

// The statistics trophies: level progress, the trophies almost unlocked and the latest ones.
Flickable {
    id: tab
    objectName: "statsTrophies"
    // The figures and controller of the statistics page; a trophy button asks it for the achievements page.
    required property statsFigures figures
    required property StatsScreenController controller
    signal achievementsAsked()
    contentHeight: trophyColumn.implicitHeight + 32
    clip: true
    ColumnLayout {
        id: trophyColumn
        x: 16; y: 16
        width: parent.width - 32
        spacing: 12
        StatsSectionHeader { title: S.progressionLabel; icon: "trending_up" }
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
                    Text { text: S.level + " " + tab.figures.level; font.bold: true; color: AppColors.textPrimary }
                    Text { text: tab.figures.title; color: AppColors.primary; Layout.fillWidth: true; elide: Text.ElideRight }
                    Text { objectName: "statsNextRank"; text: "→ " + S.levelShort(tab.figures.level + 1) + " — " + StatsFormatter.nextRankTitle(tab.figures.level); color: AppColors.textSecondary }
                }
                ProgressBar { Layout.fillWidth: true; value: tab.figures.levelProgress }
                Text { objectName: "statsXpText"; text: S.xpForNextLevel(tab.figures.xpInLevel, tab.figures.xpPerLevel, tab.figures.level + 1); color: AppColors.textSecondary }
            }
        }
        Text { visible: tab.controller.almostUnlocked.count > 0; text: S.nextTrophies; font.weight: Font.DemiBold; color: AppColors.textPrimary }
        Repeater {
            model: tab.controller.almostUnlocked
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
            visible: tab.controller.recentUnlocked.count > 0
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
                onClicked: tab.achievementsAsked()
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: tab.controller.recentUnlocked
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
        StatsOutlinedAction {
            objectName: "statsSeeAllTrophies"
            Layout.fillWidth: true
            glyph: "\uf091"
            text: S.seeAllTrophies(tab.figures.unlockedCount, tab.figures.totalCount)
            tone: AppColors.primary
            onClicked: tab.achievementsAsked()
        }
    }
}
