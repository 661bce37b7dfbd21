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
                                   : image.status === Image.Ready ? "ready"
                                   : image.status === Image.Error ? "placeholder" : "loading"
    readonly property alias image: image
    readonly property real ratio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    implicitWidth: isFinite(boxWidth) ? boxWidth : 0
    implicitHeight: isFinite(boxHeight) ? boxHeight : 0

    layer.enabled: radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle { width: root.width; height: root.height; radius: root.radius }
    }

    Image {
        id: image
        anchors.fill: parent
        source: root.fetchable ? root.address.trim() : ""
        sourceSize.width: ImageLoading.decodeDimension(root.boxWidth, root.ratio)
        sourceSize.height: ImageLoading.decodeDimension(root.boxHeight, root.ratio)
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
