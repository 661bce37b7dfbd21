import QtQuick
import QtQuick.Window
import Korvalune

// The sleep timer's button of the player's bottom bar: a violet filled bedtime icon and a counting-down
// tooltip while the timer runs. Pressing it shows the controls and opens the timer sheet.
TvFocusIconButton {
    id: button
    objectName: "sleepTimerButton"

    property var showControls: null
    property var timer: PlayerServices.sleepTimer
    readonly property bool timerActive: timer ? timer.active : false

    iconName: "bedtime"
    iconColor: timerActive ? "#FF8B5CF6" : Qt.rgba(1, 1, 1, 0.7)
    tooltip: timerActive ? S.sleepTimerRemaining(timer.remainingFormatted) : S.sleepTimer

    onClicked: {
        if (showControls) button.showControls.call(button)
        sheets.showSleepTimerSheet(button.Window.contentItem ? button.Window.contentItem : button, showControls)
    }

    PlayerSheets { id: sheets }
}
