#pragma once

#include <memory>

// Keeps the display from dimming and the screen saver from starting while a video plays: on Linux the
// desktop's screen-saver inhibition over the session bus, on Windows the thread's execution state.
// Without a session bus (tests, bare X servers) holding does nothing.
class DisplayAwake {
public:
    virtual ~DisplayAwake() = default;

    // Idempotent: holding twice keeps one hold, releasing without a hold does nothing.
    virtual void hold(bool on) = 0;

    static std::unique_ptr<DisplayAwake> create();
};
