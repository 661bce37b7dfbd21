import QtQuick
import QtQuick.Shapes

// A rounded rectangle filled with a linear gradient of any number of colours, from the top-left to the
// bottom-right corner (`diagonal`) or from left to right, with an optional border.
Shape {
    id: shape
    property var colors: []
    property real radius: 0
    property bool diagonal: true
    property color borderColor: "transparent"
    property real borderWidth: 0

    readonly property real r: Math.max(0, Math.min(radius, width / 2, height / 2))
    readonly property int count: colors ? colors.length : 0
    // Up to six colours, evenly spread; a single colour fills the whole shape.
    function stopColor(i) { return count === 0 ? "transparent" : colors[Math.min(i, count - 1)] }
    function stopAt(i) { return count < 2 ? (i === 0 ? 0 : 1) : Math.min(1, i / (Math.min(count, 6) - 1)) }

    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeColor: shape.borderWidth > 0 ? shape.borderColor : "transparent"
        strokeWidth: shape.borderWidth > 0 ? shape.borderWidth : -1
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: shape.width; y2: shape.diagonal ? shape.height : 0
            GradientStop { position: shape.stopAt(0); color: shape.stopColor(0) }
            GradientStop { position: shape.stopAt(1); color: shape.stopColor(1) }
            GradientStop { position: shape.stopAt(2); color: shape.stopColor(2) }
            GradientStop { position: shape.stopAt(3); color: shape.stopColor(3) }
            GradientStop { position: shape.stopAt(4); color: shape.stopColor(4) }
            GradientStop { position: shape.stopAt(5); color: shape.stopColor(5) }
        }
        startX: shape.r; startY: 0
        PathLine { x: shape.width - shape.r; y: 0 }
        PathArc { x: shape.width; y: shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.width; y: shape.height - shape.r }
        PathArc { x: shape.width - shape.r; y: shape.height; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.r; y: shape.height }
        PathArc { x: 0; y: shape.height - shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: 0; y: shape.r }
        PathArc { x: shape.r; y: 0; radiusX: shape.r; radiusY: shape.r }
    }
}
