#pragma once

#include <functional>
#include <memory>

class Clock;
class PlayerLevelSource;
class ProfileManager;

// What the navigation shell and the first-run screens need of the services. The composition root
// registers one in the service locator; screens made by QML read it there, tests fill it in directly.
struct ShellServices {
    std::shared_ptr<Clock> clock;                  // the system clock when absent
    std::function<void()> recordActivity;          // the inactivity service
    std::shared_ptr<ProfileManager> profiles;
    std::shared_ptr<PlayerLevelSource> levels;     // the achievement tracker

    // The registered services, or empty ones (system clock) when nothing is registered.
    static ShellServices current();
    std::shared_ptr<Clock> clockOrSystem() const;
};
