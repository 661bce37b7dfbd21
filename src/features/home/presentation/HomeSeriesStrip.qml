pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// A row of series posters with their rating; a card opens the series.
ListView {
    id: strip

    property var series

    readonly property real cardWidth: Responsive.isDesktop ? 130 : 110
    implicitHeight: Responsive.isDesktop ? 200 : 160
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    model: series

    delegate: FocusableCard {
        id: card
        required property string itemId
        required property string name
        required property string coverUrl
        required property string ratingText
        objectName: "homeSeriesCard"
        width: strip.cardWidth
        height: strip.height
        radius: 10
        onActivated: AppRouter.push("/series/" + itemId)

        HomePoster {
            id: poster
            width: card.width
            height: card.height - 26
            address: card.coverUrl
            HomeRatingBadge {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                text: card.ratingText
            }
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            anchors.top: poster.bottom
            anchors.topMargin: 6
            width: card.width
            text: card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            color: AppColors.textPrimary
        }
    }
}
