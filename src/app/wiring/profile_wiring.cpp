/*
 * Gathers the services for the profile card and the profile page from the service locator. The
 * card's lookups run under a guard that logs a failure and returns what was found so far; the
 * page's lookups have no such guard, so an exception there reaches the caller. The page settles
 * where its figures come from first, and hands them over only together with a profile manager.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"
#include "core/stats/stats_tracker.h"
#include "features/profile/domain/favorite_count_repository.h"
#include "features/profile/presentation/profile_card_controller.h"
#include "features/profile/presentation/profile_page.h"
#include "features/profile/presentation/tracker_profile_figures.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <exception>

// A service that fails to be made leaves the card with the ones made before it.
template <>
ProfileCardController::Dependencies wiredDependencies<ProfileCardController>() {
    auto& locator = serviceLocator();
    ProfileCardController::Dependencies dependencies;
    try {
        // The order decides what survives a failure: if the StatsTracker lookup throws, the
        // tracker is kept, while stats and the four fields after it stay unset.
        dependencies.tracker = achievementTrackerOf(locator);
        dependencies.stats = wiredIfRegistered<StatsTracker>(locator);
        dependencies.preferences = wiredIfRegistered<PreferencesStore>(locator);
        dependencies.favorites = wiredIfRegistered<FavoriteCountRepository>(locator);
        dependencies.profiles = wiredIfRegistered<ProfileManager>(locator);
        dependencies.identity = wiredIfRegistered<ViewerIdentity>(locator);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[PROFILE] Card services unavailable: ") + QString::fromUtf8(e.what()));
    }
    return dependencies;
}

template <>
ProfilePage::Dependencies wiredDependencies<ProfilePage>() {
    auto& locator = serviceLocator();
    ProfilePage::Dependencies dependencies;
    // A registered source (the tests') stands in for the trackers.
    std::shared_ptr<ProfileFiguresSource> figures;
    // A registered source wins even when both trackers are there. With no source and just one of
    // the trackers, figures stays null.
    if (locator.isRegistered<ProfileFiguresSource>()) figures = locator.get<ProfileFiguresSource>();
    else if (locator.isRegistered<AchievementTracker>() && locator.isRegistered<StatsTracker>())
        figures = std::make_shared<TrackerProfileFigures>(locator.get<AchievementTracker>(),
                                                          locator.get<StatsTracker>(), locator.get<PreferencesStore>());
    // Without profiles the screen has nothing to show, and reads no figures either.
    if (locator.isRegistered<ProfileManager>()) {
        dependencies.profiles = locator.get<ProfileManager>();
        dependencies.figures = std::move(figures);
    }
    // This sits outside the profile check, so achievements and identity are looked up even when
    // profiles and figures are left unset.
    dependencies.achievements = achievementTrackerOf(locator);
    dependencies.identity = wiredIfRegistered<ViewerIdentity>(locator);
    return dependencies;
}
