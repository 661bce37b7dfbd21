#pragma once

#include <functional>
#include <memory>

class PlayerLevelSource;
class ProfileManager;
class QObject;
class SubProfileService;
class ViewerIdentity;

// What the navigation shell needs of the services: QML-made objects are handed each one the application
// registered (src/app/wiring/shared_wiring.cpp), tests fill them in directly.
struct ShellServices {
    std::function<void()> recordActivity; // the inactivity service
    std::shared_ptr<ProfileManager> profiles;
    std::shared_ptr<PlayerLevelSource> levels;  // the achievement tracker (defaults shown without it)
    std::shared_ptr<SubProfileService> viewers; // who is watching: shown in place of the user profile
    // The name and avatar shown for the one watching; made from `profiles` and `viewers` when absent.
    std::shared_ptr<ViewerIdentity> identity;
    // Calls `onChange` for as long as `context` lives whenever the level may have moved (an unlock).
    std::function<void(QObject* context, std::function<void()> onChange)> watchLevels;
};
