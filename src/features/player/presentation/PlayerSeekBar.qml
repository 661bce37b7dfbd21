import QtQuick
import QtQuick.Controls
import Korvalune

// The position within the file. While the thumb is held, positions from the player are ignored and
// the shown time follows the thumb; the player seeks once, on release.
Slider {
    id: bar
    objectName: "playerSeekBar"

    property var screen: null
    signal interaction()

    readonly property real durationMs: screen ? screen.duration * 1000 : 0
    // The time the bar stands at, in seconds: the thumb's while dragging, else the player's.
    readonly property real shownSeconds: pressed ? Math.round(value * durationMs) / 1000 : (screen ? screen.position : 0)

    function fraction() {
        if (!screen || durationMs <= 0) return 0
        return Math.min(1, Math.max(0, screen.position * 1000 / durationMs))
    }
    function follow() { if (!pressed) value = fraction() }

    from: 0
    to: 1
    live: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 24
    Component.onCompleted: follow()
    Connections {
        target: bar.screen
        function onPositionChanged() { bar.follow() }
        function onDurationChanged() { bar.follow() }
    }
    onPressedChanged: {
        if (pressed) {
            interaction()
        } else if (screen) {
            screen.seekTo(Math.round(value * durationMs) / 1000)
        }
    }

    background: Item {
        x: bar.leftPadding
        y: bar.topPadding + bar.availableHeight / 2 - 1.5
        width: bar.availableWidth
        height: 3
        Rectangle { anchors.fill: parent; radius: 1.5; color: Qt.rgba(1, 1, 1, 0.24) }
        Rectangle { width: bar.visualPosition * parent.width; height: parent.height; radius: 1.5; color: AppColors.primary }
    }
    handle: Item {
        x: bar.leftPadding + bar.visualPosition * (bar.availableWidth - width)
        y: bar.topPadding + bar.availableHeight / 2 - height / 2
        implicitWidth: 12
        implicitHeight: 12
        Rectangle {
            anchors.centerIn: parent
            width: 24; height: 24; radius: 12
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
            visible: bar.pressed || bar.visualFocus
        }
        Rectangle { anchors.fill: parent; radius: 6; color: AppColors.primary }
    }
}
