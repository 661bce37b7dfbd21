#pragma once

#include <functional>
#include <memory>

class LiveBloc;

// The live screen's controller, kept for the session rather than by a screen instance: going back to live TV
// shows the last state without a new load. One for the run, made by the container; the sign-in controller
// drops the kept controller at sign-out and whenever another provider profile becomes active.
class LiveSession {
public:
    // The kept controller; when there is none, a new one from `make`, already sent LiveStarted (none when
    // `make` gives none).
    std::shared_ptr<LiveBloc> take(const std::function<std::shared_ptr<LiveBloc>()>& make);
    // Closes and forgets the kept controller; nothing when there is none.
    void reset();
    bool hasBloc() const { return kept_ != nullptr; }

private:
    std::shared_ptr<LiveBloc> kept_;
};
