import QtQuick
import Korvalune

// A short red message at the bottom of the player; it goes by itself.
Rectangle {
    id: bar
    objectName: "playerSnackBar"

    property string message

    function show() { visible = true; hide.restart() }

    visible: false
    z: 100
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottomMargin: 16
    width: Math.min((parent ? parent.width : 400) - 32, 560)
    height: text.implicitHeight + 24
    radius: 8
    color: "#FFFF5C5C"

    Text {
        id: text
        anchors.fill: parent
        anchors.margins: 12
        text: bar.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 14
    }
    Timer { id: hide; interval: 4000; onTriggered: bar.destroy() }
}
