import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Korvalune

// A poster of a catalogue grid: cover (blurred while the spoiler guard is on), title, rating badge and
// favourite heart. A click or a select key's release opens it; a long press, the heart or a select key
// held 600 ms toggles the favourite through the catalogue screen's controller, and does nothing without
// one. Names and covers come from the provider: drawn as plain text, a cover that fails shows the tile.
FocusableCard {
    id: card

    property string itemId
    property string name
    property string coverUrl
    // 0: no rating (no badge).
    property real rating: 0
    property bool isFavorite: false
    // The catalogue screen's controller (toggleFavorite), or null.
    property var controller: null
    // What the card is, after its name, for screen readers (", film").
    property string kindSuffix
    // The tile's icon when there is no cover.
    property string placeholderIcon: "movie"
    // The tag the detail page's poster shares with this one.
    readonly property string heroTag: "poster_" + itemId
    readonly property bool blurred: hasCover && SpoilerGuard.isEnabled()
    readonly property bool hasCover: coverUrl !== "" && cover.state_ !== "placeholder"

    signal open()

    function toggleFavorite() {
        if (card.controller && card.controller.hasController) card.controller.toggleFavorite(card.itemId)
    }

    // Sized by its cell; its parts fill it, so they cannot size it.
    implicitWidth: 0
    implicitHeight: 0
    radius: 8
    holdInterval: 600
    onActivated: card.open()
    onHeld: card.toggleFavorite()
    // Its own layer: the focus animation of one card does not repaint the grid.
    layer.enabled: true
    layer.smooth: true

    // The same in every interface language.
    readonly property string accessibleName: card.name + card.kindSuffix
    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleName

    Item {
        id: poster
        objectName: card.heroTag
        anchors.fill: parent
        // The blur reads what the poster draws (the rounded cover), so the cover itself stays shown. Only a
        // cover that has arrived is blurred: a shimmer under a blur would redraw the blur on every frame.
        layer.enabled: card.blurred && cover.state_ === "ready"
        layer.effect: GaussianBlur {
            objectName: "posterBlur"
            deviation: 20
            radius: 40
            samples: 81
        }

        CachedImage {
            id: cover
            objectName: "posterCover"
            anchors.fill: parent
            address: card.coverUrl
            boxWidth: card.width
            boxHeight: card.height
            radius: card.radius
        }
        Rectangle {
            objectName: "posterPlaceholder"
            anchors.fill: parent
            visible: !card.hasCover
            radius: card.radius
            color: AppColors.surfaceVariant
            MaterialIcon {
                anchors.centerIn: parent
                name: card.placeholderIcon
                size: 40
                color: AppColors.textSecondary
            }
        }
    }

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(title.implicitHeight + 16, parent.height * 0.4)
        radius: card.radius
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.87) }
        }
        Text {
            id: title
            objectName: "posterTitle"
            horizontalAlignment: Text.AlignLeft
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            text: card.name
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    Rectangle {
        objectName: "ratingBadge"
        visible: card.rating > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        height: 20
        width: ratingRow.implicitWidth + 10
        radius: 4
        color: Qt.rgba(0, 0, 0, 0.54)
        Row {
            id: ratingRow
            anchors.centerIn: parent
            spacing: 2
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "star"
                size: 10
                color: "#FFC107"
            }
            Text {
                objectName: "ratingText"
                anchors.verticalCenter: parent.verticalCenter
                text: card.rating.toFixed(1)
                color: "white"
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 10
            }
        }
    }

    T.AbstractButton {
        id: heart
        objectName: "posterHeart"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 6
        width: 28
        height: 28
        focusPolicy: Qt.NoFocus
        Accessible.name: card.isFavorite ? S.removedFromFavorites : S.addedToFavorites
        onClicked: card.toggleFavorite()
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, heart.down ? 0.6 : 0.45)
        }
        contentItem: MaterialIcon {
            name: card.isFavorite ? "favorite" : "favorite_border"
            size: 16
            color: card.isFavorite ? "#FF5C5C" : Qt.rgba(1, 1, 1, 0.7)
        }
    }
}
