pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Korvalune

// A loaded series: cover, facts, TMDB score and cast, thumbs, synopsis, then its seasons as tabs with the
// episodes of the selected one.
Item {
    id: content
    objectName: "seriesDetailContent"
    property SeriesDetailController controller
    // The item is a C++ value type the module does not describe to the linter; a TabBar knows its current tab
    // only as an Item, and Qt 6.4's `as` does not match a file's own inline component at run time.
    // qmllint disable type
    readonly property var item: controller ? controller.item : ({})
    readonly property int selectedSeason: tabs.currentItem ? tabs.currentItem.season : 0
    // qmllint enable type
    readonly property int seasonCount: controller ? controller.seasons.count : 0
    readonly property bool spoilerHidden: SpoilerGuard.isEnabled()
    readonly property alias tabs: tabs
    readonly property alias episodeList: episodes
    readonly property alias flickable: flick
    // The tabs follow the season list only when its numbers change: a new list opens on the controller's
    // choice (season 1 rather than the specials), and the same list coming back with another change keeps
    // the tab the user picked.
    function openOnInitialSeason() { tabs.currentIndex = controller ? controller.initialSeasonIndex : 0 }
    Connections {
        target: content.controller
        function onSeasonsReplaced() { content.openOnInitialSeason() }
    }
    // The page opens on its main action, the first episode of the season shown (its tab while the episodes
    // come): the rating thumbs come first in the focus chain, and a Return there would rate the series.
    // A list row is known to the linter only as an Item.
    // qmllint disable type property
    function focusMainAction() {
        const first = episodes.itemAtIndex(0)
        if (first) first.tile.forceActiveFocus()
        else if (tabs.currentItem) tabs.currentItem.forceActiveFocus()
    }
    // qmllint enable type property
    Component.onCompleted: {
        openOnInitialSeason()
        focusMainAction()
    }
    Binding {
        target: content.controller
        property: "shownSeason"
        value: content.selectedSeason
        when: !!content.controller
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: flick.width
            spacing: 0

            DetailHeader {
                objectName: "seriesDetailHeader"
                width: parent.width
                height: 260
                coverUrl: content.item.coverUrl || ""
                heroTag: coverUrl !== "" ? "poster_" + content.item.id : ""
                overscroll: Math.max(0, -flick.contentY)
            }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 12
                bottomPadding: 12

                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: content.item.name || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    MetaChip { visible: label !== ""; icon: "calendar_today"; label: content.item.year || "" }
                    MetaChip { visible: label !== ""; icon: "star"; label: content.item.rating || ""; tint: "#FFC107" }
                    MetaChip { visible: label !== ""; icon: "category"; label: content.item.genre || "" }
                }
                TmdbScoreRow {
                    objectName: "seriesTmdbRow"
                    score: content.controller ? content.controller.tmdbScore : ""
                    votes: content.controller ? content.controller.tmdbVotes : ""
                }
                UserRatingThumbs {
                    width: Math.min(parent.width, 480)
                    contentId: content.item.id || ""
                    contentType: "series"
                }
                Row {
                    objectName: "seriesSpoilerNotice"
                    visible: content.spoilerHidden && (content.item.plot || "") !== ""
                    spacing: 6
                    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "visibility_off"; size: 14; color: AppColors.textSecondary }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.spoilerHidden
                        color: AppColors.textSecondary
                        font.family: AppTextStyles.bodySmall.family
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "seriesPlot"
                    horizontalAlignment: Text.AlignLeft
                    visible: !content.spoilerHidden && text !== ""
                    width: parent.width
                    text: content.item.plot || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: AppColors.textSecondary
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 13
                }
                CastStrip {
                    objectName: "seriesCast"
                    width: parent.width
                    members: content.controller ? content.controller.cast : null
                    onOpen: (id, name) => content.controller.openActor(id, name)
                }
                Text {
                    objectName: "tmdbCredit"
                    width: parent.width
                    visible: !!content.controller && content.controller.showsTmdbCredit
                    horizontalAlignment: Text.AlignHCenter
                    text: S.tmdbAttribution
                    color: AppColors.withAlpha(AppColors.textSecondary, 0.5)
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 11
                }
            }

            // The season tabs stay pinned under the top bar once the page has scrolled them up to it.
            Rectangle {
                id: tabRow
                objectName: "seasonTabRow"
                width: parent.width
                height: tabs.visible ? 48 : 0
                z: 1
                color: AppColors.surface
                transform: Translate { y: Math.max(0, flick.contentY + 56 - tabRow.y) }
                TabBar {
                    id: tabs
                    objectName: "seasonTabs"
                    anchors.fill: parent
                    visible: content.seasonCount > 0
                    background: null
                    // Left and right change the season and keep the focus on its tab.
                    function step(by, event) {
                        const next = currentIndex + by
                        if (next < 0 || next >= count) {
                            event.accepted = false
                            return
                        }
                        currentIndex = next
                        currentItem.forceActiveFocus(Qt.TabFocusReason)
                    }
                    Repeater {
                        model: content.controller ? content.controller.seasons : null
                        TabButton {
                            id: seasonTab
                            required property int season
                            width: Math.max(implicitWidth, 110)
                            text: S.season(season)
                            Keys.onLeftPressed: (event) => tabs.step(-1, event)
                            Keys.onRightPressed: (event) => tabs.step(1, event)
                            contentItem: Text {
                                text: seasonTab.text
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: seasonTab.checked ? AppColors.primary : AppColors.textSecondary
                                font.family: AppTextStyles.bodyMedium.family
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "seriesNoEpisodes"
                visible: content.seasonCount === 0
                width: parent.width
                topPadding: 32
                horizontalAlignment: Text.AlignHCenter
                text: S.noEpisodes
                color: AppColors.textSecondary
                font.family: AppTextStyles.bodyMedium.family
                font.pixelSize: 14
            }

            ListView {
                id: episodes
                objectName: "episodeList"
                x: 8
                width: parent.width - 16
                height: contentHeight
                interactive: false
                visible: content.seasonCount > 0
                model: content.controller ? content.controller.episodes : null
                keyNavigationEnabled: false // the arrows move the focus between rows; the list would only move its index
                delegate: Column {
                    id: row
                    required property int index
                    required property string label
                    required property string minutes
                    required property string coverUrl
                    readonly property alias tile: tile
                    width: ListView.view.width
                    // The episode the player moved on to becomes the row the focus comes back to, not the one
                    // first chosen. The page is hidden meanwhile: only the scope's choice changes.
                    Connections {
                        target: content.controller
                        function onEpisodePlayed(played) {
                            if (played !== row.index) return
                            tile.focus = true
                            KeyboardFocus.returnTo(tile)
                        }
                    }
                    EpisodeTile {
                        id: tile
                        objectName: "episode_" + row.index
                        width: parent.width
                        label: row.label
                        minutes: row.minutes
                        coverUrl: row.coverUrl
                        firstRow: row.index === 0
                        upTarget: tabs.currentItem
                        onActivate: content.controller.openEpisode(content.selectedSeason, row.index)
                    }
                    Rectangle { width: parent.width; height: 1; color: AppColors.withAlpha(AppColors.textSecondary, 0.15) }
                }
            }
        }
    }

    SnapToTop { objectName: "seriesSnap"; flickable: flick }

    DetailTopBar {
        width: parent.width
        title: content.item.name || ""
        collapse: Math.min(1, Math.max(0, (flick.contentY - 160) / 44))
    }
}
