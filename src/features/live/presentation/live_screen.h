#pragma once

#include <memory>

class LiveBloc;
class ServiceLocator;

// The live screen keeps one controller for the whole session, held by the class rather than by a screen
// instance: going back to live TV shows the last state without a new load. The sign-in controller drops it
// at sign-out and whenever another provider profile becomes active.
class LiveScreen {
public:
    // The kept controller; when there is none, a new one from the container, already sent LiveStarted.
    static std::shared_ptr<LiveBloc> takeBloc(ServiceLocator& locator);
    static std::shared_ptr<LiveBloc> takeBloc();
    // Closes and forgets the kept controller; nothing when there is none.
    static void resetBloc();
    static bool hasBloc();

    // A new controller over the container's use cases and services (the container's factory row).
    static std::shared_ptr<LiveBloc> buildBloc(ServiceLocator& locator);
    // A new controller for a screen: the container's factory, else one built from its rows when they are
    // there (a container set up without the screen controllers' rows), else none.
    static std::shared_ptr<LiveBloc> newBloc(ServiceLocator& locator);
};
