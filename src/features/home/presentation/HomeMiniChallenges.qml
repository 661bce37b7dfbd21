import QtQuick
import Korvalune

// Today's open challenges, at most three, each with a short progress bar; hidden when none is open.
HomeTileCard {
    id: tile
    objectName: "homeMiniChallenges"

    property var tiles

    visible: tiles && tiles.challengeRows.length > 0
    icon: "flag"
    route: "/challenges"

    body: Column {
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            text: S.dailyChallenges
            elide: Text.ElideRight
            font.family: AppTextStyles.titleMedium.family
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Repeater {
            model: tile.tiles ? tile.tiles.challengeRows : []
            delegate: Row {
                required property var modelData
                width: parent.width
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 60
                    height: 5
                    radius: 2.5
                    color: AppColors.surfaceVariant
                    Rectangle {
                        width: parent.width * modelData.progress
                        height: parent.height
                        radius: 2.5
                        color: AppColors.accent
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 70
                    text: modelData.label
                    elide: Text.ElideRight
                    font.family: AppTextStyles.bodySmall.family
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }
            }
        }
    }
}
