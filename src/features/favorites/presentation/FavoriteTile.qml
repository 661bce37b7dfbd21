import QtQuick
import Korvalune

// A favourites grid cell without a card of its own (channel, series, rated title): the picture filling
// the cell or the kind's icon, the name over a dark gradient at the bottom, and room for badges above.
FocusableCard {
    id: tile

    property string name
    property string imageUrl
    property string placeholderIcon: "live_tv"
    property int placeholderIconSize: 40
    // The name under the icon as well, when there is no picture (series).
    property bool nameUnderIcon: false
    default property alias badges: badgeLayer.data

    radius: 8
    readonly property bool hasImage: imageUrl !== "" && cover.state_ !== "placeholder"

    Item {
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: tile.radius
            color: AppColors.surface
        }
        CachedImage {
            id: cover
            objectName: "tileCover"
            anchors.fill: parent
            visible: tile.hasImage
            address: tile.imageUrl
            boxWidth: tile.width
            boxHeight: tile.height
            radius: tile.radius
        }
        Column {
            objectName: "tilePlaceholder"
            visible: !tile.hasImage
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 6
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: tile.placeholderIcon
                size: tile.placeholderIconSize
                color: AppColors.textSecondary
            }
            Text {
                visible: tile.nameUnderIcon
                width: parent.width
                text: tile.name
                textFormat: Text.PlainText
                font.family: AppTextStyles.fontFamily
                font.pixelSize: 10
                color: AppColors.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: nameLabel.implicitHeight + 16
            radius: tile.radius
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.87) }
            }
            Text {
                id: nameLabel
                objectName: "tileName"
                horizontalAlignment: Text.AlignLeft
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6
                text: tile.name
                textFormat: Text.PlainText
                font: AppTextStyles.bodySmall.font
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item {
            id: badgeLayer
            anchors.fill: parent
        }
    }
}
