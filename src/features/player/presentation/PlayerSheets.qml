import QtQuick
import Korvalune

// Opens the player's sheets over the screen `context`; each returns the sheet at once. A screen or
// button keeps one of these.
QtObject {
    readonly property Component subtitleStyle: Component { SubtitleStyleSheet {} }
    readonly property Component trackSelector: Component { TrackSelectorSheet {} }
    readonly property Component externalPlayer: Component { ExternalPlayerSheet {} }
    readonly property Component sleepTimer: Component { SleepTimerSheet {} }

    function open(component, context, properties) {
        const sheet = component.createObject(context, properties)
        if (sheet) sheet.open()
        return sheet
    }

    function showSubtitleStyleSheet(context, cancelHideTimer, scheduleHide, styleChanged, showControls) {
        return open(subtitleStyle, context, { cancelHideTimer: cancelHideTimer, scheduleHide: scheduleHide,
                                              styleChanged: styleChanged, showControls: showControls })
    }

    function showTrackSelectorSheet(context, cancelHideTimer, scheduleHide, showControls, player) {
        return open(trackSelector, context, { cancelHideTimer: cancelHideTimer, scheduleHide: scheduleHide,
                                              showControls: showControls, player: player })
    }

    function showExternalPlayerSheet(context, cancelHideTimer, scheduleHide, showControls, address) {
        return open(externalPlayer, context, { cancelHideTimer: cancelHideTimer, scheduleHide: scheduleHide,
                                               showControls: showControls, address: address, context: context })
    }

    function showSleepTimerSheet(context, showControls) {
        return open(sleepTimer, context, {})
    }
}
