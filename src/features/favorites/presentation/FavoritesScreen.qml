pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// The favourite channels, movies and series, and the titles rated with the thumbs, in four tabs that
// follow the database. A cell opens the player or the title's page above this one; an empty tab leads
// to its catalogue.
Rectangle {
    id: screen
    objectName: "favoritesScreen"
    color: AppColors.background

    property alias controller: controller

    FavoritesScreenController { id: controller }

    function ratingColor(rating) {
        if (rating === 2) return "#4A9EFF"
        if (rating === 1) return "#4CAF50"
        if (rating === -1) return "orange"
        return "red"
    }

    function openCell(tab, row) {
        if (tab === 0) {
            const args = controller.playerArgs(row)
            if (args !== undefined && args !== null) AppRouter.push("/player", args)
            return
        }
        const location = controller.location(tab, row)
        if (location !== "") AppRouter.push(location)
    }

    ShimmerListLoader {
        objectName: "favoritesLoading"
        visible: controller.status === LoadStatus.Loading
        anchors.fill: parent
        anchors.margins: 16
        itemCount: 6
        itemHeight: 72
    }

    ErrorView {
        objectName: "favoritesError"
        visible: controller.status === LoadStatus.Error
        anchors.fill: parent
        message: controller.errorMessage
        retry: function () { controller.start() }
    }

    ColumnLayout {
        objectName: "favoritesBody"
        visible: controller.status === LoadStatus.Success
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: AppRouter.canPop ? 4 : 16
            spacing: 4
            ToolButton {
                objectName: "favoritesBack"
                visible: AppRouter.canPop
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.navFavorites
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        FriendsTabBar {
            objectName: "favoritesTabs"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            namePrefix: "favoritesTab"
            labels: [S.historyChannels, S.navMovies, S.filterSeries, S.navMyRatings]
            currentIndex: controller.selectedTab
            onTabChosen: (index) => controller.chooseTab(index)
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppColors.surfaceVariant }

        StackLayout {
            objectName: "favoritesPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.selectedTab

            FavoritesGrid {
                namePrefix: "channels"
                model: controller.channels
                emptyMessage: S.noFavoriteChannels
                emptyActionLabel: "Parcourir le Live"
                emptyAction: function () { AppRouter.go("/live") }
                delegate: Item {
                    id: channelCell
                    required property int index
                    required property string itemId
                    required property string name
                    required property string imageUrl
                    required property bool hasRating
                    required property real rating
                    required property string type
                    required property bool isFavorite
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    FavoriteTile {
                        anchors.fill: parent
                        anchors.margins: 5
                        objectName: "channelsCell_" + channelCell.index
                        name: channelCell.name
                        imageUrl: channelCell.imageUrl
                        placeholderIcon: "live_tv"
                        onActivated: screen.openCell(0, channelCell.index)
                    }
                }
            }
            FavoritesGrid {
                namePrefix: "movies"
                model: controller.movies
                emptyMessage: S.noFavoriteMovies
                emptyActionLabel: "Parcourir les Films"
                emptyAction: function () { AppRouter.go("/vod") }
                delegate: Item {
                    id: movieCell
                    required property int index
                    required property string itemId
                    required property string name
                    required property string imageUrl
                    required property bool hasRating
                    required property real rating
                    required property string type
                    required property bool isFavorite
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    MovieCard {
                        anchors.fill: parent
                        anchors.margins: 5
                        objectName: "moviesCell_" + movieCell.index
                        itemId: movieCell.itemId
                        name: movieCell.name
                        coverUrl: movieCell.imageUrl
                        rating: movieCell.hasRating ? movieCell.rating : 0
                        isFavorite: movieCell.isFavorite
                        onOpen: screen.openCell(1, movieCell.index)
                    }
                }
            }
            FavoritesGrid {
                namePrefix: "series"
                model: controller.series
                emptyMessage: S.noFavoriteSeries
                emptyActionLabel: "Parcourir les Séries"
                emptyAction: function () { AppRouter.go("/series") }
                delegate: Item {
                    id: seriesCell
                    required property int index
                    required property string itemId
                    required property string name
                    required property string imageUrl
                    required property bool hasRating
                    required property real rating
                    required property string type
                    required property bool isFavorite
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    FavoriteTile {
                        anchors.fill: parent
                        anchors.margins: 5
                        objectName: "seriesCell_" + seriesCell.index
                        name: seriesCell.name
                        imageUrl: seriesCell.imageUrl
                        placeholderIcon: "tv"
                        placeholderIconSize: 32
                        nameUnderIcon: true
                        onActivated: screen.openCell(2, seriesCell.index)
                        Rectangle {
                            objectName: "seriesRating"
                            visible: seriesCell.hasRating
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 6
                            width: ratingRow.implicitWidth + 8
                            height: ratingRow.implicitHeight + 4
                            radius: 4
                            color: Qt.rgba(0, 0, 0, 0.54)
                            Row {
                                id: ratingRow
                                anchors.centerIn: parent
                                spacing: 2
                                MaterialIcon { name: "star"; size: 10; color: "#FFC107" }
                                Text {
                                    objectName: "seriesRatingText"
                                    text: seriesCell.rating.toFixed(1)
                                    font.family: AppTextStyles.fontFamily
                                    font.pixelSize: 10
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
            FavoritesGrid {
                namePrefix: "rated"
                model: controller.rated
                emptyMessage: S.noRatedContent
                emptyIcon: "rate_review"
                delegate: Item {
                    id: ratedCell
                    required property int index
                    required property string itemId
                    required property string name
                    required property string imageUrl
                    required property bool hasRating
                    required property real rating
                    required property string type
                    required property bool isFavorite
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    FavoriteTile {
                        anchors.fill: parent
                        anchors.margins: 5
                        objectName: "ratedCell_" + ratedCell.index
                        name: ratedCell.name
                        imageUrl: ratedCell.imageUrl
                        placeholderIcon: ratedCell.type === "vod" ? "movie" : "tv"
                        onActivated: screen.openCell(3, ratedCell.index)
                        Rectangle {
                            objectName: "ratedThumb"
                            anchors.top: parent.top
                            anchors.left: parent.left
                            anchors.margins: 6
                            width: 22
                            height: 22
                            radius: 11
                            color: screen.ratingColor(ratedCell.rating)
                            opacity: 0.85
                            MaterialIcon {
                                objectName: "ratedThumbIcon"
                                anchors.centerIn: parent
                                name: ratedCell.rating > 0 ? "thumb_up" : "thumb_down"
                                size: 12
                                color: "white"
                            }
                        }
                        Rectangle {
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 6
                            width: kindLabel.implicitWidth + 8
                            height: kindLabel.implicitHeight + 4
                            radius: 4
                            color: Qt.rgba(0, 0, 0, 0.54)
                            Text {
                                id: kindLabel
                                objectName: "ratedKind"
                                anchors.centerIn: parent
                                text: ratedCell.type === "vod" ? S.movie : S.serie
                                font.family: AppTextStyles.fontFamily
                                font.pixelSize: 10
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
