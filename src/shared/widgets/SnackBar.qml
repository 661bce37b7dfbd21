import QtQuick
import Korvalune

// A floating message at the bottom of the window for a few seconds. `show(text, colour)` replaces
// the one on screen. The text is plain: it may come from outside (an error's text).
Item {
    id: root

    property string message: ""
    property color tone: AppColors.surfaceVariant

    function show(text, colour) {
        message = text
        tone = colour
        bar.visible = true
        hide.restart()
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        parent: root.Window.contentItem ? root.Window.contentItem : root
        visible: false
        z: 1000
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.bottomMargin: 24
        width: Math.min((parent ? parent.width : 400) - 32, 560)
        height: snackText.implicitHeight + 24
        radius: 8
        color: root.tone
        Text {
            id: snackText
            objectName: "snackText"
            anchors.fill: parent
            anchors.margins: 12
            verticalAlignment: Text.AlignVCenter
            text: root.message
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            font.family: AppTextStyles.bodyMedium.family
            font.pixelSize: 14
        }
    }
    Timer { id: hide; interval: 4000; onTriggered: bar.visible = false }
}
