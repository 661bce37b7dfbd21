import QtQuick
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects
import Korvalune

// The spinning logo: sparkles bursting around the product name, which turns once about its vertical axis.
// Closes itself after 2.5 s.
EffectSurface {
    id: root
    objectName: "logoSpinEffect"
    effect: LogoSpinEffectState { id: state }

    Rectangle {
        id: shade
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.88)
        opacity: 0
        NumberAnimation { target: shade; property: "opacity"; running: true; from: 0; to: 1; duration: state.fadeIn }
    }

    EffectParticlesItem {
        objectName: "logoSpinSparkles"
        anchors.fill: parent
        effect: state
    }

    Column {
        id: mark
        anchors.centerIn: parent
        property real spin: 0
        NumberAnimation { target: mark; property: "spin"; running: true; from: 0; to: 1; duration: state.spinDuration; easing.type: Easing.InOutBack }
        // A turn about the vertical axis seen from a little way off (the perspective entry of 0.001).
        transform: Matrix4x4 {
            readonly property real angle: 2 * Math.PI * mark.spin
            readonly property real cx: mark.width / 2
            readonly property real cy: mark.height / 2
            matrix: {
                const c = Math.cos(angle), s = Math.sin(angle)
                // Moved to the centre, turned, put in perspective, moved back.
                const turn = Qt.matrix4x4(c, 0, s, 0,
                                          0, 1, 0, 0,
                                          -s, 0, c, 0,
                                          0, 0, 0, 1)
                const toCentre = Qt.matrix4x4(1, 0, 0, -cx, 0, 1, 0, -cy, 0, 0, 1, 0, 0, 0, 0, 1)
                const back = Qt.matrix4x4(1, 0, 0, cx, 0, 1, 0, cy, 0, 0, 1, 0, 0, 0, 0, 1)
                const perspective = Qt.matrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.001, 1)
                // Depth is only wanted for the perspective: kept, the scene's depth range would cut the turning edges.
                const flat = Qt.matrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)
                return back.times(flat.times(perspective.times(turn.times(toCentre))))
            }
        }
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_awesome"
            size: 48
            color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.8)
        }
        Item { width: 1; height: 16 }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: name.implicitWidth
            height: name.implicitHeight
            Text {
                id: name
                text: "Korvalune"
                font.family: "Nunito"
                font.weight: Font.Black
                font.pixelSize: 48
                font.letterSpacing: 4
                visible: false
            }
            LinearGradient {
                anchors.fill: parent
                source: name
                start: Qt.point(0, 0)
                end: Qt.point(width, 0)
                gradient: Gradient {
                    GradientStop { position: 0; color: "#4A9EFF" }
                    GradientStop { position: 1 / 3; color: "#8B5CF6" }
                    GradientStop { position: 2 / 3; color: "#FF69B4" }
                    GradientStop { position: 1; color: "#4A9EFF" }
                }
            }
        }
        Item { width: 1; height: 12 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Easter Egg Unlocked!"
            font.family: "Inter"
            font.weight: Font.Medium
            font.pixelSize: 14
            font.letterSpacing: 2
            color: AppColors.textSecondary
        }
    }

    Shapes.Shape {
        id: halo
        anchors.centerIn: parent
        width: 300
        height: 300
        Shapes.ShapePath {
            strokeColor: "transparent"
            fillGradient: Shapes.RadialGradient {
                centerX: 150; centerY: 150; centerRadius: 150
                focalX: 150; focalY: 150
                GradientStop { position: 0; color: Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.15) }
                GradientStop { position: 0.5; color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.05) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc { centerX: 150; centerY: 150; radiusX: 150; radiusY: 150; startAngle: 0; sweepAngle: 360 }
        }
    }
}
