pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Browse-only showcase of TMDB films and TV shows, in two tabs with genre chips and a detail sheet.
// Nothing plays here: watching asks for a streaming account and offers the way to sign-in.
Rectangle {
    id: screen
    objectName: "demoScreen"
    color: AppColors.background

    property alias page: page
    property var selected: null
    readonly property color accentBlue: "#4A9EFF"

    DemoPage {
        id: page
        onNavigate: (route) => AppRouter.go(route)
    }
    Component.onCompleted: page.open()
    Component.onDestruction: page.close()

    Keys.onEscapePressed: (event) => {
        if (sheet.visible) { sheet.close(); event.accepted = true }
        else if (page.snackShown) { page.dismissSnack(); event.accepted = true }
        else event.accepted = false
    }

    function openDetail(item) { screen.selected = item; sheet.open() }

    component ActionButton: Button {
        id: btn
        property string iconName
        property color tint: AppColors.textPrimary
        property bool filled: false
        focusPolicy: Qt.StrongFocus
        leftPadding: 14
        rightPadding: 14
        background: Rectangle {
            radius: 10
            color: btn.filled ? (btn.down ? Qt.darker(screen.accentBlue, 1.15) : screen.accentBlue)
                              : (btn.down || btn.hovered ? AppColors.withAlpha(screen.accentBlue, 0.15) : "transparent")
        }
        contentItem: RowLayout {
            spacing: 6
            MaterialIcon { name: btn.iconName; size: 18; color: btn.filled ? "white" : btn.tint }
            Text {
                Layout.fillWidth: true
                text: btn.text
                color: btn.filled ? "white" : btn.tint
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                horizontalAlignment: btn.filled ? Text.AlignHCenter : Text.AlignLeft
            }
        }
    }

    component PosterCard: FocusableCard {
        id: card
        required property var item
        radius: 10
        onActivated: screen.openDetail(card.item)
        ColumnLayout {
            width: card.width
            height: card.height
            spacing: 6
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 10
                clip: true
                color: AppColors.surfaceVariant
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: card.item.poster === ""
                    name: "movie"
                    size: 36
                    color: AppColors.textSecondary
                }
                CachedImage {
                    anchors.fill: parent
                    visible: card.item.poster !== ""
                    address: card.item.poster
                    radius: 10
                }
                Rectangle {
                    objectName: "ratingBadge"
                    visible: card.item.rating !== ""
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    radius: 6
                    color: "#CC000000"
                    width: badgeRow.implicitWidth + 10
                    height: badgeRow.implicitHeight + 4
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 2
                        MaterialIcon { name: "star"; size: 12; color: "#FFC107" }
                        Text { text: card.item.rating; color: "white"; font.pixelSize: 11; font.weight: Font.DemiBold }
                    }
                }
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.preferredHeight: 32
                text: card.item.title
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "demoAppBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 8
            Text {
                text: "Korvalune"
                color: AppColors.textPrimary
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Rectangle {
                radius: 4
                color: screen.accentBlue
                implicitWidth: demoBadge.implicitWidth + 10
                implicitHeight: demoBadge.implicitHeight + 4
                Text { id: demoBadge; anchors.centerIn: parent; text: "DEMO"; color: "white"; font.pixelSize: 10; font.weight: Font.Bold }
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "demoConnect"
                iconName: "login"
                tint: screen.accentBlue
                text: S.connectAccount
                Layout.maximumWidth: Math.max(120, screen.width / 2)
                onClicked: page.connectAccount()
            }
        }

        Row {
            id: tabBar
            objectName: "demoTabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Repeater {
                model: [S.navMovies, S.filterSeries]
                delegate: AbstractButton {
                    id: tab
                    required property string modelData
                    required property int index
                    objectName: "demoTab" + index
                    width: tabBar.width / 2
                    height: tabBar.height
                    focusPolicy: Qt.StrongFocus
                    onClicked: page.setTab(index)
                    contentItem: Text {
                        text: tab.modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: page.tab === tab.index ? screen.accentBlue : AppColors.textSecondary
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    background: Rectangle {
                        color: "transparent"
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 3
                            color: page.tab === tab.index ? screen.accentBlue : AppColors.withAlpha(AppColors.textSecondary, 0.2)
                        }
                    }
                }
            }
        }

        Flickable {
            id: flick
            objectName: "demoContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: body
                x: 16
                y: 16
                width: flick.width - 32
                spacing: 12

                RowLayout {
                    visible: page.tab === 0 && page.trending.count > 0
                    objectName: "demoTrendingHeader"
                    spacing: 6
                    MaterialIcon { name: "local_fire_department"; size: 20; color: "#FF9800" }
                    Text { text: S.trending; color: AppColors.textPrimary; font.pixelSize: 16; font.weight: Font.DemiBold }
                }
                ListView {
                    objectName: "demoTrending"
                    visible: page.tab === 0 && page.trending.count > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    model: page.trending
                    delegate: PosterCard {
                        required property string title
                        required property string poster
                        required property string backdrop
                        required property string rating
                        required property string year
                        required property string overview
                        item: ({ title, poster, backdrop, rating, year, overview })
                        width: 120
                        height: 200
                    }
                }

                ListView {
                    id: chips
                    objectName: "demoGenres"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    model: page.genres
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        required property int index
                        objectName: "demoGenre_" + modelData.id
                        focusPolicy: Qt.StrongFocus
                        height: 36
                        width: chipText.implicitWidth + 28
                        onClicked: page.selectGenre(index)
                        readonly property bool chosen: page.genreIndex === index
                        background: Rectangle {
                            radius: 18
                            color: chip.chosen ? screen.accentBlue : AppColors.surfaceVariant
                            border.width: chip.chosen ? 0 : 1
                            border.color: AppColors.withAlpha(AppColors.textSecondary, 0.3)
                        }
                        contentItem: Text {
                            id: chipText
                            text: chip.modelData.label
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: chip.chosen ? "white" : AppColors.textPrimary
                            font.pixelSize: 13
                        }
                    }
                }

                LoadingIndicator {
                    objectName: "demoLoading"
                    visible: page.loading
                    size: 40
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 48
                }

                readonly property var list: page.tab === 0 ? page.films : page.tvShows
                Text {
                    objectName: "demoEmpty"
                    visible: !page.loading && body.list.count === 0
                    Layout.fillWidth: true
                    Layout.topMargin: 48
                    horizontalAlignment: Text.AlignHCenter
                    text: S.noContentFound
                    color: AppColors.textSecondary
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }

                Flow {
                    id: grid
                    objectName: "demoGrid"
                    visible: !page.loading && body.list.count > 0
                    Layout.fillWidth: true
                    spacing: 10
                    readonly property int columns: Math.max(1, Math.ceil((width + 10) / 170))
                    readonly property real cellWidth: (width - 10 * (columns - 1)) / columns
                    Repeater {
                        model: grid.visible ? body.list : null
                        delegate: PosterCard {
                            required property string title
                            required property string poster
                            required property string backdrop
                            required property string rating
                            required property string year
                            required property string overview
                            item: ({ title, poster, backdrop, rating, year, overview })
                            width: grid.cellWidth
                            height: grid.cellWidth / 0.55
                        }
                    }
                }
            }
        }
    }

    // The detail sheet: opens at three quarters of the height, dragged by its handle between half and
    // nearly all of it.
    Popup {
        id: sheet
        objectName: "demoSheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        property real fraction: 0.75
        width: Math.min(screen.width, 720)
        x: ((parent ? parent.width : screen.width) - width) / 2
        height: (parent ? parent.height : screen.height) * fraction
        y: (parent ? parent.height : screen.height) - height
        padding: 0
        onAboutToShow: { fraction = 0.75; sheetFlick.contentY = 0 }
        onOpened: watchButton.forceActiveFocus()
        background: Rectangle {
            color: AppColors.surface
            radius: 20
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        }
        contentItem: Flickable {
            id: sheetFlick
            clip: true
            contentWidth: width
            contentHeight: sheetBody.implicitHeight + 32
            ColumnLayout {
                id: sheetBody
                x: 20
                width: sheetFlick.width - 40
                spacing: 12
                readonly property var item: screen.selected || ({})

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 24
                    Rectangle {
                        objectName: "demoSheetHandle"
                        anchors.centerIn: parent
                        width: 40
                        height: 4
                        radius: 2
                        color: AppColors.withAlpha(AppColors.textSecondary, 0.5)
                    }
                    DragHandler {
                        target: null
                        yAxis.enabled: true
                        xAxis.enabled: false
                        property real startFraction: 0.75
                        onActiveChanged: if (active) startFraction = sheet.fraction
                        onTranslationChanged: {
                            const h = sheet.parent ? sheet.parent.height : screen.height
                            sheet.fraction = Math.max(0.5, Math.min(0.95, startFraction - translation.y / h))
                        }
                    }
                }
                Item {
                    visible: (sheetBody.item.backdrop || "") !== ""
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    CachedImage {
                        anchors.fill: parent
                        address: sheetBody.item.backdrop || ""
                        radius: 12
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        gradient: Gradient {
                            GradientStop { position: 0.5; color: "transparent" }
                            GradientStop { position: 1.0; color: AppColors.surface }
                        }
                    }
                }
                Text {
                    objectName: "demoSheetTitle"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: sheetBody.item.title || ""
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "demoSheetYear"
                    visible: text !== ""
                    text: sheetBody.item.year || ""
                    color: AppColors.textSecondary
                    font.pixelSize: 14
                }
                RowLayout {
                    visible: (sheetBody.item.rating || "") !== ""
                    spacing: 4
                    MaterialIcon { name: "star"; size: 18; color: "#FFC107" }
                    Text {
                        objectName: "demoSheetRating"
                        text: (sheetBody.item.rating || "") + "/10 TMDB"
                        color: AppColors.textPrimary
                        font.pixelSize: 14
                    }
                }
                ActionButton {
                    id: watchButton
                    objectName: "demoWatch"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    filled: true
                    iconName: "play_arrow"
                    text: S.watch
                    onClicked: { sheet.close(); page.watch() }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: sheetBody.item.overview || ""
                    textFormat: Text.PlainText
                    color: AppColors.textSecondary
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: S.tmdbAttribution
                    color: AppColors.withAlpha(AppColors.textSecondary, 0.6)
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // Stays until dismissed or its action is used.
    Rectangle {
        id: snack
        objectName: "demoSnack"
        visible: page.snackShown
        z: 10
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, 560)
        height: snackRow.implicitHeight + 16
        radius: 10
        color: AppColors.surfaceVariant
        border.color: AppColors.withAlpha(AppColors.textSecondary, 0.2)
        onVisibleChanged: if (visible) snackAction.forceActiveFocus()
        RowLayout {
            id: snackRow
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 14
            spacing: 10
            MaterialIcon { name: "lock"; size: 20; color: AppColors.textPrimary }
            Text {
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.connectStreamingToWatch
                color: AppColors.textPrimary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            ActionButton {
                id: snackAction
                objectName: "demoSnackAction"
                tint: screen.accentBlue
                iconName: "login"
                text: S.connectAccount
                onClicked: page.connectAccount()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            ActionButton {
                objectName: "demoSnackClose"
                iconName: "close"
                text: ""
                onClicked: page.dismissSnack()
            }
        }
    }
}
