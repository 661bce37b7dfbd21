#include "shared/layouts/shell_services.h"

#include "core/di/service_locator.h"
#include "core/gamification/achievement_tracker.h"
#include "core/profile/player_level_source.h"
#include "core/profile/profile_manager.h"
#include "core/state/inactivity_service.h"
#include "core/sub_profile/sub_profile_service.h"
#include "platform/clock.h"

ShellServices ShellServices::current() {
    ShellServices services;
    auto& locator = serviceLocator();
    if (locator.isRegistered<InactivityService>()) {
        services.recordActivity = [inactivity = locator.get<InactivityService>()] { inactivity->recordActivity(); };
    }
    // A registered clock (tests) replaces the system clock.
    if (locator.isRegistered<Clock>()) services.clock = locator.get<Clock>();
    if (locator.isRegistered<ProfileManager>()) services.profiles = locator.get<ProfileManager>();
    if (locator.isRegistered<PlayerLevelSource>()) services.levels = locator.get<PlayerLevelSource>();
    if (locator.isRegistered<SubProfileService>()) services.viewers = locator.get<SubProfileService>();
    // The level is the tracker's: it moves when the tracker records an unlock.
    if (auto tracker = std::dynamic_pointer_cast<AchievementTracker>(services.levels)) {
        services.watchLevels = [tracker](QObject* context, std::function<void()> onChange) {
            QObject::connect(tracker.get(), &AchievementTracker::changed, context, std::move(onChange));
        };
    }
    return services;
}

std::shared_ptr<Clock> ShellServices::clockOrSystem() const { return clock ? clock : Clock::system(); }
