import QtQuick
import Korvalune

// The view of a screen element whose building failed: only the short form of the error is shown.
Rectangle {
    id: overlay
    property string errorText: ""
    property string stackText: ""
    readonly property string shortMessage: ErrorReporter.shortMessage(errorText)

    color: "#0A0E1A"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u26A0"
            color: "#FF9800"
            font.pixelSize: 56
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Oups ! Quelque chose a planté"
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Rectangle {
            width: parent.width
            height: message.implicitHeight + 24
            radius: 8
            color: "transparent"
            border.color: "#66FF9800"
            border.width: 1
            Text {
                id: message
                objectName: "errorOverlayMessage"
                horizontalAlignment: Text.AlignLeft
                anchors.fill: parent
                anchors.margins: 12
                text: overlay.shortMessage
                textFormat: Text.PlainText
                color: "#FFCC80"
                font.family: "JetBrains Mono"
                font.pixelSize: 12
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 5
                elide: Text.ElideRight
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Essayez de revenir en arrière ou relancer l'app"
            color: "#B0B8C8"
            font.pixelSize: 12
        }
    }
}
