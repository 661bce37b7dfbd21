pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// Today's open challenges, at most three, each with a short progress bar; hidden when none is open.
HomeTileCard {
    id: tile
    objectName: "homeMiniChallenges"

    property var tiles

    visible: tiles && tiles.challengeRows.count > 0
    icon: "flag"
    route: "/challenges"

    body: Column {
        width: parent.width
        spacing: 8
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: S.dailyChallenges
            elide: Text.ElideRight
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Repeater {
            model: tile.tiles ? tile.tiles.challengeRows : null
            delegate: Row {
                id: challenge
                required property string label
                required property double progress
                width: parent.width
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 60
                    height: 5
                    radius: 2.5
                    color: AppColors.surfaceVariant
                    Rectangle {
                        width: parent.width * challenge.progress
                        height: parent.height
                        radius: 2.5
                        color: AppColors.accent
                    }
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 70
                    text: challenge.label
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }
            }
        }
    }
}
