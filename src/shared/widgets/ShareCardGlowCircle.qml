import QtQuick
import QtQuick.Shapes as Shapes

// The soft light of a share card: a circle lit from its centre in `tone` (at 18 %), fading out at its rim.
Shapes.Shape {
    id: glow
    property color tone: "#4A9EFF"
    property real size: 200
    width: size
    height: size
    Shapes.ShapePath {
        strokeColor: "transparent"
        fillGradient: Shapes.RadialGradient {
            centerX: glow.size / 2; centerY: glow.size / 2; centerRadius: glow.size / 2
            focalX: centerX; focalY: centerY
            GradientStop { position: 0; color: Qt.rgba(glow.tone.r, glow.tone.g, glow.tone.b, 0.18) }
            GradientStop { position: 1; color: "transparent" }
        }
        PathAngleArc { centerX: glow.size / 2; centerY: glow.size / 2; radiusX: glow.size / 2; radiusY: glow.size / 2; startAngle: 0; sweepAngle: 360 }
    }
}
