import QtQuick
import Korvalune

// The season's tier and a bar of the way to the next one (tier 0 and an empty bar until loaded).
HomeTileCard {
    id: tile
    objectName: "homeMiniSeasonBar"

    property var tiles

    icon: "military_tech"
    iconColor: "#FFA000"
    route: "/season"

    body: Column {
        width: parent.width
        spacing: 8
        Text {
            objectName: "homeSeasonLine"
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: tile.tiles ? tile.tiles.seasonLine : ""
            elide: Text.ElideRight
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppColors.textPrimary
        }
        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            color: AppColors.surfaceVariant
            Rectangle {
                width: parent.width * Math.min(1, Math.max(0, tile.tiles ? tile.tiles.seasonFraction : 0))
                height: parent.height
                radius: 3
                color: "#FFA000"
            }
        }
    }
}
