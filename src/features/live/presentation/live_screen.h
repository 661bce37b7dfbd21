#pragma once

#include <functional>
#include <memory>

class LiveBloc;

// The live screen keeps one controller for the whole session, held by the class rather than by a screen
// instance: going back to live TV shows the last state without a new load. The sign-in controller drops it
// at sign-out and whenever another provider profile becomes active.
class LiveScreen {
public:
    // The kept controller; when there is none, a new one from `make`, already sent LiveStarted (none when
    // `make` gives none).
    static std::shared_ptr<LiveBloc> takeBloc(const std::function<std::shared_ptr<LiveBloc>()>& make);
    // Closes and forgets the kept controller; nothing when there is none.
    static void resetBloc();
    static bool hasBloc();
};
