pragma ComponentBehavior: Bound

import QtQuick
import Korvalune

// The loading view of the list screens: three shimmering bars, centred.
Item {
    id: root
    property real size: 40
    implicitWidth: bars.implicitWidth
    implicitHeight: bars.implicitHeight

    Column {
        id: bars
        anchors.centerIn: parent
        spacing: 0.2 * root.size
        Repeater {
            model: [2.5, 1.8, 2.2]
            ShimmerBox {
                required property real modelData
                anchors.horizontalCenter: parent.horizontalCenter
                boxWidth: modelData * root.size
                boxHeight: 0.35 * root.size
                width: boxWidth
                height: boxHeight
                radius: 6
            }
        }
    }
}
