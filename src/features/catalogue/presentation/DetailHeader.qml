import QtQuick
import Korvalune

// The picture at the top of a title's page: the cover (tagged for the shared-element move) or a plain
// panel, stretched when pulled past the top, fading into `baseColor` from the middle down.
Item {
    id: header
    property string coverUrl
    property string heroTag
    property color baseColor: AppColors.background
    // How far the page is pulled past its top (0 when not).
    property real overscroll: 0
    readonly property bool hasHero: coverUrl !== ""

    clip: false
    Rectangle {
        objectName: "plainHeader"
        anchors.fill: parent
        visible: !header.hasHero
        color: AppColors.surfaceVariant
    }
    CachedImage {
        objectName: "heroImage"
        property string heroTag: header.heroTag
        visible: header.hasHero
        address: header.coverUrl
        width: parent.width
        height: parent.height + header.overscroll
        y: -header.overscroll
        transformOrigin: Item.Bottom
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: header.baseColor }
        }
    }
}
