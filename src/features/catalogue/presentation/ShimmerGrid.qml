pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The loading placeholder of a poster catalogue: 12 shimmering blocks in the poster grid's geometry.
GridView {
    id: grid
    property var controller
    readonly property real gap: controller ? controller.spacing : 12

    interactive: false
    clip: true
    leftMargin: controller ? controller.padding - gap / 2 : 12
    rightMargin: leftMargin
    topMargin: leftMargin
    cellWidth: Math.max(1, Math.floor((width - leftMargin - rightMargin) / (controller ? controller.columns : 4)))
    cellHeight: (cellWidth - gap) * 1.5 + gap
    model: 12
    delegate: Item {
        width: grid.cellWidth
        height: grid.cellHeight
        ShimmerBox {
            objectName: "shimmerBlock"
            anchors.fill: parent
            anchors.margins: grid.gap / 2
            boxWidth: width
            boxHeight: height
            radius: 8
        }
    }
}
