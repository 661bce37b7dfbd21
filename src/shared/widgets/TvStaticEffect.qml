import QtQuick
import Qt5Compat.GraphicalEffects
import Korvalune

// The TV snow: noise, a rolling bar, scan lines, a blinking "NO SIGNAL" and a vignette. Closes itself after 5 s.
EffectSurface {
    id: root
    objectName: "tvStaticEffect"
    effect: TvStaticEffectState { id: state }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        anchors.fill: parent
        clip: true
        StaticNoiseItem {
            objectName: "tvStaticNoise"
            anchors.fill: parent
            effect: state
            opacity: state.brightness
        }
    }

    // Fresh height each frame; the random draws of a frame go bar first, then the text's jitter.
    Rectangle {
        width: root.width
        y: state.rollPosition * root.height
        height: { state.frameCount; return 30 + 20 * state.draw() }
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.25; color: Qt.rgba(1, 1, 1, 0.15) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.25) }
            GradientStop { position: 0.75; color: Qt.rgba(1, 1, 1, 0.15) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    ScanLines { anchors.fill: parent; lineOpacity: 0.12 }

    Column {
        objectName: "tvStaticText"
        visible: state.showSignalText
        anchors.centerIn: parent
        property point jitter: {
            state.frameCount
            if (!state.showSignalText) return Qt.point(0, 0)
            const dx = (state.draw() - 0.5) * 4
            return Qt.point(dx, (state.draw() - 0.5) * 2)
        }
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "tv_off"
            size: 56
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Item { width: 1; height: 20 }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: signal.implicitWidth
            height: signal.implicitHeight
            transform: Translate { x: parent.jitter.x; y: parent.jitter.y }
            Text {
                x: 2
                text: signal.text
                font: signal.font
                color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.4)
            }
            Text {
                x: -2
                text: signal.text
                font: signal.font
                color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.4)
            }
            Glow {
                anchors.fill: signal
                source: signal
                radius: 10
                samples: 21
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Text {
                id: signal
                text: "NO SIGNAL"
                font.family: "JetBrains Mono"
                font.weight: Font.Black
                font.pixelSize: 32
                font.letterSpacing: 6
                color: "white"
            }
        }
        Item { width: 1; height: 12 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Veuillez verifier votre antenne"
            font.family: "JetBrains Mono"
            font.pixelSize: 12
            font.letterSpacing: 2
            color: AppColors.textSecondary
            opacity: 0.7
        }
    }

    Vignette { anchors.fill: parent; from: 0.4; strength: 0.7 }
}
