import QtQuick
import QtQuick.Shapes

// Two soft glows (accent blue, purple) drifting behind the sign-in page: t goes 0 -> 1 -> 0 over 16 s.
Item {
    id: root

    property bool running: true
    property real t: 0

    readonly property real a: t * Math.PI
    readonly property real s: Math.sin(a)
    readonly property real c: Math.cos(a)

    SequentialAnimation on t {
        running: root.running && root.visible
        loops: 2 // 32 s, then at rest: an idle window draws nothing
        NumberAnimation { from: 0; to: 1; duration: 8000 }
        NumberAnimation { from: 1; to: 0; duration: 8000 }
    }

    Shape {
        anchors.fill: parent
        visible: root.width > 0 && root.height > 0
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * (0.2 + 0.15 * root.s)
                centerY: root.height * (0.15 + 0.1 * root.c)
                centerRadius: 0.45 * root.width
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.08) }
                GradientStop { position: 1; color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * (0.8 - 0.15 * root.c)
                centerY: root.height * (0.7 + 0.1 * root.s)
                centerRadius: 0.5 * root.width
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.07) }
                GradientStop { position: 1; color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
}
