/*
 * Prepares the home screen and its tiles so that one broken service does not stop the rest. Most
 * services pass through unlessFailing, which treats a failed build like a missing row; the main
 * controller has its own handler because its failure is also logged.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/network/doh_resolver.h"
#include "core/stats/stats_tracker.h"
#include "features/auth/domain/auth_session.h"
#include "features/home/presentation/home_bloc.h"
#include "features/home/presentation/home_screen_controller.h"
#include "features/home/presentation/home_tiles_controller.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

namespace {

// A service whose making fails counts as missing: the home screen shows what it can without it.
template <class T>
std::shared_ptr<T> unlessFailing(ServiceLocator& locator) {
    try {
        return wiredIfRegistered<T>(locator);
    } catch (...) { return nullptr; }
}

} // namespace

template <>
HomeScreenController::Dependencies wiredDependencies<HomeScreenController>() {
    auto& locator = serviceLocator();
    // Filled member by member so that a failure in one step leaves the earlier and later members
    // usable.
    HomeScreenController::Dependencies dependencies;
    try {
        dependencies.bloc = wiredIfRegistered<HomeBloc>(locator);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[HOME] Controller unavailable: ") + QString::fromUtf8(e.what()));
    }
    dependencies.clock = wiredClock(locator);
    // The tracker is looked up when an event is reported, not while the screen is being wired.
    dependencies.special = [](QString id) { reportAchievementEvent(achievementTrackerOf(serviceLocator()), id); };
    dependencies.preferences = wiredIfRegistered<PreferencesStore>(locator);
    // The pair is wanted together: with AuthSession registered but no DohResolver, neither is
    // fetched, and AuthBloc is not built on their account. Either may still end up null if its
    // making fails.
    if (locator.isRegistered<AuthSession>() && locator.isRegistered<DohResolver>()) {
        dependencies.session = unlessFailing<AuthSession>(locator);
        dependencies.resolver = unlessFailing<DohResolver>(locator);
    }
    return dependencies;
}

template <>
HomeTilesController::Dependencies wiredDependencies<HomeTilesController>() {
    auto& locator = serviceLocator();
    // Each tile source is fetched on its own, so a failing SeasonService still leaves the
    // challenge and statistics tiles their services.
    return {unlessFailing<ChallengeService>(locator), unlessFailing<SeasonService>(locator),
            unlessFailing<StatsTracker>(locator)};
}
