import QtQuick

// Time for a slow, endless decoration (a drifting or breathing glow): `elapsed` moves on a few times a second
// while `running`, and a pause resumes where it stopped. Each step redraws the whole window, which costs a
// machine without a GPU most of a core at the display's rate; a glow that changes by a hair per step shows
// no steps. Clocks of one interval started together tick together, so two decorations cost one frame a step.
Timer {
    id: clock

    // Milliseconds of running time, advanced at each step.
    property real elapsed: 0
    property real _resumedAt: 0
    property real _before: 0

    interval: 200
    repeat: true
    onRunningChanged: {
        if (running) {
            _resumedAt = Date.now()
        } else if (_resumedAt > 0) {
            _before += Date.now() - _resumedAt
            _resumedAt = 0
        }
    }
    Component.onCompleted: if (running) _resumedAt = Date.now()
    onTriggered: elapsed = _before + Date.now() - _resumedAt
}
