import QtQuick
import Qt5Compat.GraphicalEffects

// A radial darkening towards the edges: transparent up to `from` of the radius, black at `strength` at the rim.
RadialGradient {
    id: vignette
    property real from: 0.5
    property real strength: 0.6
    // In shortest sides of the box, so a wide window keeps its corners darkest.
    property real radius: 1
    horizontalRadius: Math.min(width, height) * radius
    verticalRadius: Math.min(width, height) * radius
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: vignette.from; color: "transparent" }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, vignette.strength) }
    }
}
