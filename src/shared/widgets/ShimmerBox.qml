import QtQuick
import Korvalune

// A rounded placeholder block that shimmers.
ShimmerWidget {
    id: box
    property real boxWidth: 56
    property real boxHeight: 56
    property real radius: 0
    implicitWidth: boxWidth
    implicitHeight: boxHeight
    Rectangle {
        width: box.width
        height: box.height
        radius: box.radius
        color: AppColors.shimmerBase
    }
}
