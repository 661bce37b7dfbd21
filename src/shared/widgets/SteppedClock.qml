import QtQuick

// Time for a slow, endless decoration (a drifting or breathing glow): `elapsed` moves on a few times a second
// while `running`, and a pause resumes where it stopped. Each step redraws the whole window, which costs a
// machine without a GPU most of a core at the display's rate; a glow that changes by a hair per step shows
// no steps.
//
// Steps fall on the wall clock's multiples of `interval`, not on times counted from each start: two decorations
// started a moment apart would otherwise step apart and cost a frame each, where clocks whose intervals divide
// each other share their frames.
QtObject {
    id: clock

    property bool running: false
    property int interval: 200
    // Milliseconds of running time, advanced at each step.
    property real elapsed: 0

    property real _resumedAt: 0
    property real _before: 0

    function _arm() {
        // A step that fired a moment early must not be followed by another at once.
        const next = interval - Date.now() % interval
        _tick.interval = next < interval / 4 ? next + interval : next
        _tick.start()
    }

    onRunningChanged: {
        if (running) {
            _resumedAt = Date.now()
            _arm()
        } else {
            _tick.stop()
            if (_resumedAt > 0) {
                _before += Date.now() - _resumedAt
                _resumedAt = 0
            }
        }
    }
    Component.onCompleted: {
        if (running) {
            _resumedAt = Date.now()
            _arm()
        }
    }

    readonly property Timer _tick: Timer {
        onTriggered: {
            clock.elapsed = clock._before + Date.now() - clock._resumedAt
            clock._arm()
        }
    }
}
