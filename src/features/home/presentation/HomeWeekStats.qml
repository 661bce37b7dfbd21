import QtQuick
import Korvalune

// This week's viewing time; hidden under a minute.
HomeTileCard {
    id: tile
    objectName: "homeWeekStats"

    property var tiles

    visible: tiles && tiles.weekText !== ""
    icon: "bar_chart"
    iconColor: "#4A9EFF"
    route: "/stats"

    body: Text {
        objectName: "homeWeekText"
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        text: tile.tiles ? tile.tiles.weekText : ""
        elide: Text.ElideRight
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: AppColors.textPrimary
    }
}
