import QtQuick
import Korvalune

// The frame of a game tile: a card with an icon on the left and a chevron on the right; it pushes its
// route on top of the home screen.
FocusableCard {
    id: tile

    property string icon
    property color iconColor: AppColors.accent
    property string route
    // The tile's own lines, laid in the space between the icon and the chevron.
    property alias body: content.data

    enlargeOnFocus: false
    radius: 14
    implicitHeight: Math.max(56, content.childrenRect.height + 24)
    onActivated: AppRouter.push(route)

    Rectangle {
        width: tile.width
        height: tile.height
        radius: tile.radius
        color: AppColors.surface
    }
    MaterialIcon {
        id: glyph
        // Anchors rather than positions, so right-to-left languages mirror the tile.
        anchors.left: parent.left
        anchors.leftMargin: 14
        y: 16
        name: tile.icon
        size: 24
        color: tile.iconColor
    }
    Item {
        id: content
        anchors.left: glyph.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 40
        y: 12
        height: childrenRect.height
    }
    MaterialIcon {
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: (tile.height - height) / 2
        name: tile.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
        size: 22
        color: AppColors.textSecondary
    }
}
