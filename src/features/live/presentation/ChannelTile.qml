import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvalune

// One channel of the live list: logo with its country flag, name, health and favourite star. It opens
// the channel on a click or a select key's release; with a live controller behind it, the star, a long
// press and a select key held 600 ms toggle the favourite instead.
FocusableCard {
    id: tile

    property int row: -1
    property string channelId
    property string name
    property string logoUrl
    property string flag
    property bool isFavorite: false
    property string health: "unknown"
    // The live screen's controller, or null (no health, no favourites).
    property var controller: null
    readonly property bool live: controller !== null && controller !== undefined && controller.hasController
    readonly property bool desktop: Responsive.isDesktop

    signal open()

    radius: 8
    enlargeOnFocus: false
    holdInterval: live ? 600 : 0
    height: Responsive.channelTileHeight
    onActivated: tile.open()
    onHeld: if (tile.live) tile.controller.holdFavorite(tile.row)

    Accessible.role: Accessible.Button
    Accessible.name: tile.name + ", chaîne en direct"

    Item {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4

        Item {
            id: logoBox
            width: Responsive.channelLogoSize
            height: width
            // Anchored rather than placed, so right-to-left languages mirror the whole row.
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            CachedImage {
                anchors.fill: parent
                address: tile.logoUrl
                boxWidth: logoBox.width
                boxHeight: logoBox.height
                fillMode: Image.PreserveAspectFit
                radius: 8
            }
            Text {
                objectName: "tileFlag"
                visible: tile.flag !== ""
                text: tile.flag
                textFormat: Text.PlainText
                font.pixelSize: 14
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: -4
                anchors.bottomMargin: -4
            }
        }

        Column {
            anchors.left: logoBox.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "tileName"
                width: parent.width
                // Set, so right-to-left languages lay a Latin channel name beside the logo, as the tile mirrors.
                horizontalAlignment: Text.AlignLeft
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textPrimary
                font: tile.desktop ? AppTextStyles.bodySmall.font : AppTextStyles.bodyMedium.font
            }
            Text {
                visible: !tile.desktop
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: "En direct"
                elide: Text.ElideRight
                color: AppColors.textSecondary
                font: AppTextStyles.bodySmall.font
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            HealthDot {
                objectName: "tileHealth"
                visible: tile.live
                status: tile.health
                anchors.verticalCenter: parent.verticalCenter
            }
            T.AbstractButton {
                id: star
                objectName: "tileStar"
                width: 40
                height: 40
                focusPolicy: Qt.NoFocus
                enabled: tile.live
                onClicked: tile.controller.toggleFavorite(tile.row)
                contentItem: MaterialIcon {
                    name: tile.isFavorite ? "star" : "star_border"
                    size: 22
                    color: tile.isFavorite ? AppColors.primary : AppColors.textSecondary
                }
            }
        }
    }
}
