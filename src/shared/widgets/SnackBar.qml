import QtQuick
import Korvalune

// A short notice at the bottom of a page: `show(text, kind, ms)`; the kind gives the colour ("error" on
// the error red, "success" on green, a colour such as "#7C4DFF" on that colour, anything else on the
// theme's notice colour). Plain text only: it may come from outside (an error's text).
Rectangle {
    id: snack
    property string message
    property string kind: "error"
    function show(text, kind, durationMs) {
        message = text
        snack.kind = kind === undefined ? "error" : kind
        hide.interval = durationMs === undefined ? 4000 : durationMs
        visible = true
        hide.restart()
    }
    visible: false
    z: 100
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottomMargin: 16
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: snackText.implicitHeight + 24
    radius: 8
    readonly property bool toned: kind === "error" || kind === "success" || kind.startsWith("#")
    color: kind === "error" ? "#FF5C5C" : kind === "success" ? "#4CAF50" : kind.startsWith("#") ? kind
         : (AppColors.isLight ? "#323232" : AppColors.surfaceVariant)
    Text {
        id: snackText
        objectName: "snackText"
        horizontalAlignment: Text.AlignLeft
        anchors.fill: parent
        anchors.margins: 12
        text: snack.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: snack.toned || AppColors.isLight ? "white" : AppColors.textPrimary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }
    Timer { id: hide; interval: 4000; onTriggered: snack.visible = false }
}
