pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// The ready dashboard: a pinned app bar over one scrolling column of sections. Swipes feed the
// direction tracker from their release speed (the arrows reach it through the controller itself).
Item {
    id: view
    objectName: "homeView"

    property var controller
    property var tiles

    readonly property bool leet: controller.leetTime
    function leetify(text) { return view.leet ? controller.leetify(text) : text }

    readonly property var navCards: [
        { icon: "live_tv", label: S.navLive, tint: AppColors.accent, route: "/live" },
        { icon: "movie", label: S.navMovies, tint: "#8B5CF6", route: "/vod" },
        { icon: "video_library", label: S.navSeries, tint: "#4CAF50", route: "/series" },
        { icon: "star", label: S.navFavorites, tint: "#FF5C5C", route: "/favorites" },
        { icon: "grid_view", label: S.multiScreen, tint: AppColors.accent, route: "/live" }
    ]

    // ---- app bar (pinned) ----
    Rectangle {
        id: appBar
        objectName: "homeAppBar"
        z: 2
        width: parent.width
        height: 56
        color: AppColors.background

        T.AbstractButton {
            id: titleButton
            objectName: "homeTitle"
            // Anchored rather than placed, so right-to-left languages mirror the bar.
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(titleText.implicitWidth + 8, parent.width - 120)
            height: 44
            focusPolicy: Qt.StrongFocus
            onClicked: view.controller.titleTapped()
            // Quick taps arrive as double clicks, whose second tap gives no click: it is a tap all the same.
            onDoubleClicked: view.controller.titleTapped()
            contentItem: GradientText {
                id: titleText
                objectName: "homeTitleText"
                text: view.controller.title
                colors: [AppColors.accent, "#8B5CF6"]
                elide: Text.ElideRight
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 24
                font.weight: Font.ExtraBold
            }
            background: Item {}
        }
        ToolButton {
            id: settingsButton
            objectName: "homeSettings"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: MaterialIcon { name: "settings"; color: AppColors.textPrimary }
            onClicked: AppRouter.go("/settings")
        }
        ToolButton {
            objectName: "homeSearch"
            anchors.right: settingsButton.left
            anchors.verticalCenter: parent.verticalCenter
            contentItem: MaterialIcon { name: "search"; color: AppColors.textPrimary }
            onClicked: AppRouter.go("/search")
        }
    }

    Flickable {
        id: scroll
        objectName: "homeScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Scrollable even when short.
        contentHeight: Math.max(column.implicitHeight + 32, height + 1)
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 16
            y: 8
            width: scroll.width - 32
            spacing: 16

            Rectangle {
                objectName: "homeHackerStrip"
                visible: view.leet
                width: parent.width
                height: 36
                color: "#000000"
                Text {
                    anchors.centerIn: parent
                    text: "H4CK3R M0D3 4CT1V4T3D"
                    color: "#00FF00"
                    font.family: "JetBrains Mono"
                    font.pixelSize: 14
                    font.bold: true
                }
            }

            VpnStatusBanner { width: parent.width }

            StreakBanner { width: parent.width }

            Column {
                width: parent.width
                spacing: 4
                Text {
                    objectName: "homeGreeting"
                    width: parent.width
                    // Set rather than left to the text, for both lines: a set alignment follows the layout direction,
                    // while a French greeting would keep to the left beside an Arabic date on the right.
                    horizontalAlignment: Text.AlignLeft
                    text: view.controller.greeting
                    wrapMode: Text.Wrap
                    font.family: AppTextStyles.titleLarge.family
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    color: AppColors.textPrimary
                }
                Text {
                    objectName: "homeDate"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: view.controller.dateLine
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
            }

            Rectangle {
                objectName: "homeDemoBanner"
                visible: view.controller.isDemoMode
                width: parent.width
                height: Math.max(44, demoText.implicitHeight + 20)
                radius: 12
                color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.18)
                border.width: 1
                border.color: "#8B5CF6"
                MaterialIcon {
                    id: demoIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "play_circle"
                    size: 22
                    color: "#8B5CF6"
                }
                Text {
                    id: demoText
                    horizontalAlignment: Text.AlignLeft
                    anchors.left: demoIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.demoBannerActive
                    wrapMode: Text.Wrap
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppColors.isLight ? "#5B3CC4" : "#C4B5FD"
                }
            }

            HomeEmpty {
                visible: view.controller.isEmpty
                width: parent.width
                isDemo: view.controller.isDemoMode
            }

            Text {
                objectName: "homeExplore"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: view.leetify(S.explore)
                elide: Text.ElideRight
                font.family: AppTextStyles.titleMedium.family
                font.pixelSize: 18
                font.weight: Font.Bold
                color: AppColors.textPrimary
            }
            Grid {
                id: navGrid
                objectName: "homeNavCards"
                width: parent.width
                columns: Responsive.navCardColumns
                spacing: 12
                readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
                Repeater {
                    model: view.navCards
                    delegate: HomeNavCard {
                        required property var modelData
                        objectName: "homeNav_" + modelData.route
                        width: navGrid.cellWidth
                        height: navGrid.cellWidth / 2.5
                        icon: modelData.icon
                        label: modelData.label
                        tint: modelData.tint
                        route: modelData.route
                    }
                }
            }

            Column {
                objectName: "homeContinueWatching"
                visible: view.controller.continueWatching.count > 0
                width: parent.width
                spacing: 8
                HomeSectionHeader { width: parent.width; icon: "play_arrow"; title: view.leetify(S.continueWatching) }
                HomeHorizontalVodStrip { width: parent.width; height: implicitHeight; movies: view.controller.continueWatching }
            }

            Column {
                objectName: "homeRecentChannels"
                visible: view.controller.recentChannels.count > 0
                width: parent.width
                spacing: 8
                HomeSectionHeader {
                    width: parent.width
                    icon: "tv"
                    title: view.leetify(S.recentChannels)
                    action: function () { AppRouter.go("/history") }
                }
                HomeRecentChannels { width: parent.width; height: implicitHeight; channels: view.controller.recentChannels }
            }

            Column {
                objectName: "homeFeatured"
                visible: view.controller.featuredVod.count > 0
                width: parent.width
                spacing: 8
                HomeSectionHeader { width: parent.width; icon: "movie"; title: view.leetify(S.navMovies) }
                HomeFeaturedVodGrid { width: parent.width; movies: view.controller.featuredVod }
            }

            Repeater {
                model: view.controller.recommendations
                delegate: Column {
                    id: section
                    required property string heading
                    required property var movies
                    required property var series
                    objectName: "homeRecommendation"
                    width: column.width
                    spacing: 8
                    // Catalogue titles keep their letters at 13:37.
                    HomeSectionHeader { width: parent.width; icon: "auto_awesome"; title: section.heading }
                    HomeHorizontalVodStrip {
                        visible: section.movies.count > 0
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        movies: section.movies
                    }
                    HomeSeriesStrip {
                        visible: section.series.count > 0
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        series: section.series
                    }
                }
            }

            HomeMiniChallenges { width: parent.width; tiles: view.tiles }
            HomeMiniSeasonBar { width: parent.width; tiles: view.tiles }
            HomeWeekStats { width: parent.width; tiles: view.tiles }
        }
    }

    Component.onCompleted: if (tiles) tiles.load()

    // Swipes: the pan starts once the pointer has moved past the drag distance; its direction comes from the
    // speed over the last 100 ms before release. The handler lies over everything and only watches (a passive
    // grab), so cards, buttons and the scrolling still get every press.
    Item {
        anchors.fill: parent
        z: 10

        PointHandler {
            id: pan
            acceptedButtons: Qt.LeftButton
            property var samples: []
            property bool panning: false
            property point origin

            function sample() {
                const now = Date.now()
                const p = point.scenePosition
                samples.push({ x: p.x, y: p.y, t: now })
                while (samples.length > 2 && now - samples[0].t > 100) samples.shift()
                if (!panning && Math.hypot(p.x - origin.x, p.y - origin.y) >= Qt.styleHints.startDragDistance) {
                    panning = true
                    view.controller.dragStarted(origin.x, origin.y)
                }
            }

            onActiveChanged: {
                if (active) {
                    origin = point.scenePosition
                    samples = [{ x: origin.x, y: origin.y, t: Date.now() }]
                    panning = false
                    return
                }
                if (panning && samples.length > 1) {
                    const a = samples[0]
                    const b = samples[samples.length - 1]
                    const dt = Math.max(1, b.t - a.t) / 1000
                    view.controller.dragEnded((b.x - a.x) / dt, (b.y - a.y) / dt)
                }
                panning = false
                samples = []
            }
            onPointChanged: if (active) sample()
        }
    }
}
