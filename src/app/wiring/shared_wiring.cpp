/*
 * Wires the parts shared between screens: the shell and its profile header, the clock, the
 * connection status, effects, notices and small widgets. The shell and the header are filled by
 * one helper, so a service added there reaches both. Most parts accept a missing service, but the
 * connection status and the location loader get a substitute, so they have something to call in
 * either case.
 */
#include "app/wiring/wiring_support.h"
#include "core/auth/active_profile_provider.h"
#include "core/gamification/achievement_tracker.h"
#include "core/network/http_client.h"
#include "core/parental/parental_control.h"
#include "core/profile/player_level_source.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"
#include "core/router/auth_state_source.h"
#include "core/services/geo_service.h"
#include "core/state/inactivity_service.h"
#include "core/sub_profile/sub_profile_service.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "shared/effects/effect_random.h"
#include "shared/effects/effect_state.h"
#include "shared/layouts/connection_status_controller.h"
#include "shared/layouts/live_clock.h"
#include "shared/layouts/shell_controller.h"
#include "shared/layouts/shell_profile_header.h"
#include "shared/widgets/achievement_notice.h"
#include "shared/widgets/category_chip_row.h"
#include "shared/widgets/network_status_models.h"
#include "shared/widgets/poster_palette.h"
#include "shared/widgets/spoiler_guard_view.h"
#include "shared/widgets/streak_days.h"

namespace {

// What the shell's sidebar and frame use, each service only where it is registered.
ShellServices shellServices() {
    auto& locator = serviceLocator();
    ShellServices services;
    // Without an InactivityService the callback stays empty. With one, the lambda shares ownership
    // of it.
    if (auto inactivity = wiredIfRegistered<InactivityService>(locator))
        services.recordActivity = [inactivity] { inactivity->recordActivity(); };
    services.profiles = wiredIfRegistered<ProfileManager>(locator);
    services.levels = wiredIfRegistered<PlayerLevelSource>(locator);
    services.viewers = wiredIfRegistered<SubProfileService>(locator);
    services.identity = wiredIfRegistered<ViewerIdentity>(locator);
    // The level is the tracker's: it moves when the tracker records an unlock.
    if (auto tracker = std::dynamic_pointer_cast<AchievementTracker>(services.levels)) {
        // Set only when the level source really is an AchievementTracker; another source, or none,
        // leaves watchLevels empty. The lambda shares ownership of the tracker, so the sender is
        // alive when connecting. Qt drops the connection when the context object is destroyed.
        // Each call adds a connection, so watching twice with the same context means two callbacks
        // for one change.
        services.watchLevels = [tracker](QObject* context, std::function<void()> onChange) {
            QObject::connect(tracker.get(), &AchievementTracker::changed, context, std::move(onChange));
        };
    }
    return services;
}

} // namespace

template <>
ShellController::Dependencies wiredDependencies<ShellController>() {
    return shellServices();
}

template <>
ShellProfileHeader::Dependencies wiredDependencies<ShellProfileHeader>() {
    // A separate set from the shell controller's, built by its own call, though registered
    // services are looked up the same way.
    return shellServices();
}

template <>
LiveClock::Dependencies wiredDependencies<LiveClock>() {
    return {wiredClock(serviceLocator())};
}

template <>
ConnectionStatusController::Dependencies wiredDependencies<ConnectionStatusController>() {
    auto& locator = serviceLocator();
    ConnectionStatusController::Dependencies dependencies;
    // This callback is filled in both branches. Without a provider it is a coroutine that finishes
    // with no profile, so the caller can await it without testing it first.
    if (auto provider = wiredIfRegistered<ActiveProfileProvider>(locator))
        dependencies.activeProfile = [provider] { return provider->getActiveProfileOrNull(); };
    else dependencies.activeProfile = []() -> QCoro::Task<std::optional<ProfileData>> { co_return std::nullopt; };
    dependencies.http = wiredIfRegistered<HttpClient>(locator);
    // The probe's minute runs on the system clock, whatever clock the container holds.
    dependencies.clock = Clock::system();
    // A bare pointer is passed on, so this set does not keep the source alive. Its owner has to
    // outlive the controller's use of it.
    dependencies.auth = wiredIfRegistered<AuthStateSource>(locator).get();
    return dependencies;
}

template <>
EffectState::Dependencies wiredDependencies<EffectState>() {
    return {wiredClock(serviceLocator()), EffectRandom::unseeded()};
}

template <>
AchievementNotice::Dependencies wiredDependencies<AchievementNotice>() {
    return {wiredClock(serviceLocator())};
}

template <>
CategoryChipRow::Dependencies wiredDependencies<CategoryChipRow>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<PreferencesStore>(locator), wiredIfRegistered<ParentalControl>(locator)};
}

template <>
GeoInfoLoader::Dependencies wiredDependencies<GeoInfoLoader>() {
    auto geo = wiredIfRegistered<GeoService>(serviceLocator());
    // Without a registered service a new one is made at each wiring, so two loaders would then not
    // share an instance.
    return {geo ? geo : std::make_shared<GeoService>()};
}

template <>
PosterPalette::Dependencies wiredDependencies<PosterPalette>() {
    return {wiredIfRegistered<HttpClient>(serviceLocator())};
}

template <>
StreakDays::Dependencies wiredDependencies<StreakDays>() {
    return {wiredIfRegistered<PreferencesStore>(serviceLocator())};
}

template <>
SpoilerGuardView::Dependencies wiredDependencies<SpoilerGuardView>() {
    auto& locator = serviceLocator();
    // A missing store gives the same empty set as one that fails to open, so the view has one case
    // to handle.
    if (!locator.isRegistered<PreferencesStore>()) return {};
    // A store that cannot be opened reads as off and takes no write.
    try {
        // The lookup itself has to stay inside the try, since that is where opening may fail. The
        // handler takes any exception type, not just std::exception.
        return {locator.get<PreferencesStore>()};
    } catch (...) { return {}; }
}
