pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The rainbow: a turning tint, falling drops, sliding bands and "RAINBOW MODE". Closes itself after 6 s.
EffectSurface {
    id: root
    objectName: "rainbowEffect"
    effect: RainbowEffectState { id: state }

    // 0 to 1 over the colour cycle, repeating.
    property real cycle: 0
    NumberAnimation { target: root; property: "cycle"; from: 0; to: 1; duration: state.colourCycle; loops: Animation.Infinite; running: !state.closed }

    readonly property var colours: state.colours
    // The stops of the title's colours slide with the cycle and wrap round; sorted, the colours keep their order.
    readonly property var titleStops: {
        const stops = []
        for (let i = 0; i < 7; ++i) stops.push((i / 6 + cycle) % 1)
        return stops.sort((a, b) => a - b)
    }

    LinearGradient {
        anchors.fill: parent
        opacity: 0.35
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0 / 6; color: Qt.hsva(((0 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 1 / 6; color: Qt.hsva(((1 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 2 / 6; color: Qt.hsva(((2 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 3 / 6; color: Qt.hsva(((3 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 4 / 6; color: Qt.hsva(((4 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 5 / 6; color: Qt.hsva(((5 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
            GradientStop { position: 6 / 6; color: Qt.hsva(((6 * 51.4 + 360 * root.cycle) % 360) / 360, 0.9, 1, 1) }
        }
    }

    EffectParticlesItem {
        objectName: "rainbowDrops"
        anchors.fill: parent
        effect: state
    }

    // Nine bands of a seventh of the height, sliding down two bands per cycle and wrapping round.
    Item {
        anchors.fill: parent
        clip: true
        Repeater {
            model: 9
            Rectangle {
                required property int index
                readonly property int band: index - 1
                readonly property real bandHeight: root.height / 7
                width: root.width
                height: bandHeight
                y: ((band * bandHeight + 2 * root.cycle * bandHeight) % (root.height + bandHeight)
                    + (root.height + bandHeight)) % (root.height + bandHeight) - bandHeight
                color: root.colours[Math.abs(band) % 7]
                opacity: 0.12
            }
        }
    }

    Column {
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "🌈"
            font.pixelSize: 64
        }
        Item { width: 1; height: 16 }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: title.implicitWidth
            height: title.implicitHeight
            Text {
                id: title
                objectName: "rainbowTitle"
                text: "RAINBOW MODE"
                font.family: "Nunito"
                font.weight: Font.Black
                font.pixelSize: 36
                font.letterSpacing: 4
                color: "white"
                visible: false
            }
            Rectangle {
                id: titleColours
                anchors.fill: parent
                visible: false
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: root.titleStops[0]; color: root.colours[0] }
                    GradientStop { position: root.titleStops[1]; color: root.colours[1] }
                    GradientStop { position: root.titleStops[2]; color: root.colours[2] }
                    GradientStop { position: root.titleStops[3]; color: root.colours[3] }
                    GradientStop { position: root.titleStops[4]; color: root.colours[4] }
                    GradientStop { position: root.titleStops[5]; color: root.colours[5] }
                    GradientStop { position: root.titleStops[6]; color: root.colours[6] }
                }
            }
            OpacityMask {
                anchors.fill: parent
                source: titleColours
                maskSource: title
            }
        }
        Item { width: 1; height: 8 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Taste the colors!"
            font.family: "Inter"
            font.weight: Font.Medium
            font.pixelSize: 16
            color: "white"
            opacity: 0.9
        }
    }
}
