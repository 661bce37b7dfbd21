pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// A grid of featured posters (2 wide by 3 high) with the name over a dark gradient and the rating;
// a poster opens the movie's page.
Grid {
    id: grid

    property var movies

    columns: Math.max(1, Responsive.posterGridColumns)
    spacing: Responsive.gridSpacing
    readonly property real cellWidth: (width - (columns - 1) * spacing) / columns

    Repeater {
        model: grid.movies
        delegate: FocusableCard {
            id: card
            required property string itemId
            required property string name
            required property string coverUrl
            required property string ratingText
            objectName: "homeFeaturedCard"
            width: grid.cellWidth
            height: grid.cellWidth * 1.5
            radius: 10
            onActivated: AppRouter.push("/vod/" + itemId)

            HomePoster {
                width: card.width
                height: card.height
                address: card.coverUrl
            }
            Rectangle {
                width: card.width
                height: Math.min(card.height, 64)
                y: card.height - height
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: "#CC000000" }
                }
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                x: 8
                width: card.width - 16
                y: card.height - height - 8
                text: card.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTextStyles.bodySmall.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "#FFFFFF"
            }
            HomeRatingBadge {
                x: card.width - width - 6
                y: 6
                text: card.ratingText
            }
        }
    }
}
