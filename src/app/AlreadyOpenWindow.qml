import QtQuick
import QtQuick.Controls
import QtQuick.Window

// Shown by a start that found Korvalune already running on its data folder without an answer from it. This
// start has read nothing of the folder (neither the theme nor the language), so it speaks French, like the
// other pages of the system's own, in the dark theme's colours, and ends when closed.
Window {
    id: window
    objectName: "alreadyOpenWindow"
    title: "Korvalune"
    width: 460
    height: column.implicitHeight + 48
    minimumWidth: 320
    minimumHeight: height
    visible: true
    color: "#0A0E1A"

    Shortcut {
        sequence: "Esc"
        onActivated: window.close()
    }

    Column {
        id: column
        x: 24
        y: 24
        width: window.width - 48
        spacing: 12

        Text {
            objectName: "alreadyOpenTitle"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: "Korvalune est déjà ouvert."
            color: "#FFFFFF"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: "La fenêtre déjà ouverte ne répond pas pour l'instant. Attendez qu'elle réponde, ou fermez-la, "
                  + "avant d'ouvrir Korvalune à nouveau."
            color: "#B0B8C8"
            font.pixelSize: 14
        }
        Button {
            anchors.right: parent.right
            text: "OK"
            focus: true
            onClicked: window.close()
        }
    }
}
