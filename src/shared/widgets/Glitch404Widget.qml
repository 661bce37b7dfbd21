import QtQuick
import Korvalune

// The "404" glitch page that a search can show in place of its results: flickering, shifting text over
// noise blocks. Says `dismiss` after 5 s or on a tap; it leaves the keyboard where it is.
EffectSurface {
    id: root
    objectName: "glitch404"
    effect: Glitch404WidgetState { id: state }
    takesFocus: false

    signal dismiss()
    onDone: dismiss()

    Rectangle { anchors.fill: parent; color: AppColors.background }

    EffectParticlesItem {
        objectName: "glitchBlocks"
        anchors.fill: parent
        effect: state
    }

    Column {
        objectName: "glitchText"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: state.glitchOffsetX
        anchors.verticalCenterOffset: state.glitchOffsetY
        width: Math.max(code.implicitWidth, Math.min(message.implicitWidth, root.width - 64))
        opacity: state.glitchVisible ? 1 : 0
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: code.implicitWidth
            height: code.implicitHeight
            Text {
                x: state.glitchOffsetX * 0.5
                text: code.text
                font: code.font
                color: Qt.rgba(1, 0x5C / 255, 0x5C / 255, 0.5)
            }
            Text {
                x: -state.glitchOffsetX * 0.5
                text: code.text
                font: code.font
                color: Qt.rgba(0x4A / 255, 0x9E / 255, 1, 0.5)
            }
            Text {
                id: code
                text: "404"
                font.family: "JetBrains Mono"
                font.weight: Font.Black
                font.pixelSize: 72
                color: AppColors.textPrimary
            }
        }
        Item { width: 1; height: 16 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ERROR 404"
            font.family: "JetBrains Mono"
            font.weight: Font.Bold
            font.pixelSize: 18
            font.letterSpacing: 4
            color: "#FF5C5C"
        }
        Item { width: 1; height: 12 }
        Text {
            id: message
            width: parent.width
            text: "Cette chaine n'existe pas... ou bien ?"
            font.family: "JetBrains Mono"
            font.pixelSize: 14
            color: AppColors.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
