pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// A row of movie posters; with progress bars for the movies being watched. A card opens the player,
// at the saved position from 61 s on.
ListView {
    id: strip

    property var movies

    readonly property real cardWidth: Responsive.isDesktop ? 130 : 110
    implicitHeight: Responsive.isDesktop ? 200 : 160
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    model: movies

    delegate: FocusableCard {
        id: card
        required property int index
        required property string name
        required property string coverUrl
        required property real progress
        objectName: "homeVodCard"
        width: strip.cardWidth
        height: strip.height
        radius: 10
        onActivated: {
            const args = strip.movies.playerArgs(index)
            if (args !== undefined) AppRouter.push("/player", args)
        }

        HomePoster {
            id: poster
            width: card.width
            height: card.height - 26
            address: card.coverUrl
            Rectangle {
                objectName: "homeVodProgress"
                visible: card.progress > 0
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.margins: 6
                height: 3
                radius: 1.5
                color: AppColors.background
                Rectangle {
                    width: parent.width * Math.min(1, Math.max(0, card.progress))
                    height: parent.height
                    radius: 1.5
                    color: AppColors.accent
                }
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
