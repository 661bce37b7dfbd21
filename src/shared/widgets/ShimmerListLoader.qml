pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// Six shimmering rows standing for a list that is loading; it does not scroll.
Item {
    id: root
    property int itemCount: 6
    property real itemHeight: 72
    implicitHeight: rows.implicitHeight
    clip: true

    Column {
        id: rows
        width: root.width
        spacing: 12
        Repeater {
            model: root.itemCount
            ShimmerBox {
                width: rows.width
                height: root.itemHeight
                boxWidth: rows.width
                boxHeight: root.itemHeight
                radius: 12
            }
        }
    }
}
