pragma ComponentBehavior: Bound

import QtQuick

// Thin black lines every 3 px from the top, across the whole width, as on an old screen.
Item {
    id: lines
    property real lineOpacity: 0.12
    clip: true
    Repeater {
        model: Math.ceil(lines.height / 3)
        Rectangle {
            required property int index
            y: index * 3
            width: lines.width
            height: 1
            color: "black"
            opacity: lines.lineOpacity
        }
    }
}
