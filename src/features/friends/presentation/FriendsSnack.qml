import QtQuick
import Korvalune

// A snack bar at the bottom of a friends screen: `show(text, colour or "" for the neutral one, milliseconds)`.
Rectangle {
    id: snack
    objectName: "friendsSnack"
    property string message
    property string tint: ""
    function show(text, background, duration) {
        message = text
        tint = background
        hide.interval = duration
        visible = true
        hide.restart()
    }
    visible: false
    z: 10
    anchors.bottom: parent.bottom
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottomMargin: 16
    width: Math.min(parent.width - 32, 560)
    height: snackText.implicitHeight + 24
    radius: 8
    color: tint !== "" ? tint : AppColors.surfaceVariant
    Text {
        id: snackText
        horizontalAlignment: Text.AlignLeft
        anchors.fill: parent
        anchors.margins: 12
        text: snack.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: snack.tint !== "" ? "white" : AppColors.textPrimary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
    Timer { id: hide; interval: 1000; onTriggered: snack.visible = false }
}
