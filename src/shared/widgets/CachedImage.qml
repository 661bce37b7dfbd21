pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Korvalune

// A remote picture (logo, poster, avatar) through the shared disk cache, decoded at the size it is
// shown; a shimmering block while it loads and a TV tile when there is none. Only http/https
// addresses are requested, and an empty address never is.
Item {
    id: root

    property string address
    // Absent (NaN) lets the parent size that direction; Infinity fills the parent.
    property real boxWidth: NaN
    property real boxHeight: NaN
    property int fillMode: Image.PreserveAspectCrop
    property real radius: 0

    readonly property bool fetchable: ImageLoading.isFetchable(address)
    readonly property string state_: !fetchable ? "placeholder"
                                   : !sized ? "loading"
                                   : image.status === Image.Ready ? "ready"
                                   : image.status === Image.Error ? "placeholder" : "loading"
    readonly property alias image: image
    readonly property real ratio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    // A grid settles its cells after the first frame. A picture asked for at a passing size is asked for
    // again at the final one, aborting the first request, and a tile that scrolls back finds no decoded
    // copy at the new size; so nothing is asked before creation is over and the box is not zero-sized,
    // and a box that shrinks keeps what it has (drawn smaller). -1 decodes at the picture's own size.
    property int decodeWidth: -1
    property int decodeHeight: -1
    property bool sized: false
    property bool created: false
    function fitDecode() {
        // NaN (the parent sizes that way) and Infinity (fill) leave a direction unbounded; 0 is not laid out yet.
        const open = (size) => !isFinite(size) || size > 0
        if (!created || !open(boxWidth) || !open(boxHeight)) return
        const w = ImageLoading.decodeDimension(boxWidth, ratio)
        const h = ImageLoading.decodeDimension(boxHeight, ratio)
        const grows = (now, next) => now !== -1 && (next === -1 || next > now)
        if (!sized || grows(decodeWidth, w)) decodeWidth = w
        if (!sized || grows(decodeHeight, h)) decodeHeight = h
        sized = true
    }
    onBoxWidthChanged: fitDecode()
    onBoxHeightChanged: fitDecode()
    onRatioChanged: fitDecode()
    Component.onCompleted: { created = true; fitDecode() }

    implicitWidth: isFinite(boxWidth) ? boxWidth : 0
    implicitHeight: isFinite(boxHeight) ? boxHeight : 0

    layer.enabled: radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle { width: root.width; height: root.height; radius: root.radius }
    }

    Image {
        id: image
        anchors.fill: parent
        source: root.fetchable && root.sized ? root.address.trim() : ""
        sourceSize.width: root.decodeWidth
        sourceSize.height: root.decodeHeight
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        visible: root.state_ === "ready"
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    ShimmerBox {
        objectName: "imageShimmer"
        visible: root.state_ === "loading"
        boxWidth: isFinite(root.boxWidth) ? root.boxWidth : 56
        boxHeight: isFinite(root.boxHeight) ? root.boxHeight : 56
        width: boxWidth
        height: boxHeight
        radius: root.radius
    }
    Rectangle {
        objectName: "imagePlaceholder"
        visible: root.state_ === "placeholder"
        anchors.fill: parent
        radius: root.radius
        color: AppColors.surfaceVariant
        MaterialIcon {
            anchors.centerIn: parent
            name: "tv"
            color: AppColors.textSecondary
        }
    }
}
