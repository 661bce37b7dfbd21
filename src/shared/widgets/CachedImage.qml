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

    // One request per picture while a grid lays itself out: nothing is asked before the box has its size
    // (a box still 0 wide would ask for the full picture, then again at its size, aborting the first),
    // and a box that shrinks keeps the picture it has, drawn smaller; only a bigger box asks again.
    property int decodeWidth: 0
    property int decodeHeight: 0
    property bool sized: false
    function fitDecode() {
        const open = (size) => !isFinite(size) || size > 0
        if (!open(boxWidth) || !open(boxHeight)) return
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
    Component.onCompleted: fitDecode()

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
