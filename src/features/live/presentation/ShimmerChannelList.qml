pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The live list while the catalogue loads: shimmering rows shaped like channel tiles.
Item {
    id: root
    clip: true
    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Repeater {
            model: Math.max(1, Math.ceil(root.height / (Responsive.channelTileHeight + 8)))
            Row {
                spacing: 12
                ShimmerBox {
                    boxWidth: Responsive.channelLogoSize
                    boxHeight: Responsive.channelLogoSize
                    width: boxWidth
                    height: boxHeight
                    radius: 8
                }
                ShimmerBox {
                    anchors.verticalCenter: parent.verticalCenter
                    boxWidth: Math.max(40, Math.min(280, root.width - Responsive.channelLogoSize - 60))
                    boxHeight: 14
                    width: boxWidth
                    height: boxHeight
                    radius: 4
                }
            }
        }
    }
}
