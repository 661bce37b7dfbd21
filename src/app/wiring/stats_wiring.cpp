/*
 * Wires the statistics and achievements screens, the formatter and the viewing calendar. The
 * statistics screen takes the most work: its channel name lookup is built from the live
 * repository, then used both for a weekly summary made here and for the screen itself. Both
 * screens get their share sheet from one helper, which falls back to the system's.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/rpg_class_calculator.h"
#include "core/gamification/weekly_summary_service.h"
#include "core/stats/stats_tracker.h"
#include "features/live/domain/live_repository.h"
#include "features/stats/presentation/achievements_controller.h"
#include "features/stats/presentation/stats_screen_controller.h"
#include "features/stats/presentation/stats_views.h"
#include "platform/clock.h"
#include "platform/external_programs.h"
#include "platform/preferences_store.h"
#include "platform/share_sheet.h"

namespace {

std::shared_ptr<ShareSheet> wiredShareSheet(ServiceLocator& locator) {
    // A registered sheet takes precedence; otherwise one is made over the system's URL opener,
    // anew at each call.
    return locator.isRegistered<ShareSheet>() ? locator.get<ShareSheet>() : ShareSheet::system(UrlOpener::system());
}

} // namespace

template <>
AchievementsController::Dependencies wiredDependencies<AchievementsController>() {
    auto& locator = serviceLocator();
    return {achievementTrackerOf(locator), wiredClock(locator), wiredShareSheet(locator)};
}

// Without a registered weekly summary, one is made over the statistics, naming channels from the live catalogue.
template <>
StatsScreenController::Dependencies wiredDependencies<StatsScreenController>() {
    auto& locator = serviceLocator();
    auto live = wiredIfRegistered<LiveRepository>(locator);
    auto stats = wiredIfRegistered<StatsTracker>(locator);
    StatsTracker::NameResolver names;
    // Without a LiveRepository the resolver stays empty, and it is passed on empty below.
    if (live) names = [live](QString id) { return live->getChannelName(std::move(id)); };
    StatsScreenController::Dependencies dependencies;
    dependencies.preferences = wiredIfRegistered<PreferencesStore>(locator);
    dependencies.stats = stats;
    dependencies.achievements = achievementTrackerOf(locator);
    // Three cases in order: a registered summary is used as it is; without one, a StatsTracker is
    // enough to make a new summary; with neither, the field is null. The names are copied here
    // because they are still needed below.
    dependencies.weeklySummary = locator.isRegistered<WeeklySummaryService>() ? locator.get<WeeklySummaryService>()
                                 : stats ? std::make_shared<WeeklySummaryService>(stats, names)
                                         : nullptr;
    dependencies.classCalculator = wiredIfRegistered<RpgClassCalculator>(locator);
    // The move must come after the summary is built, or that summary would be given a moved-from
    // resolver.
    dependencies.channelNames = std::move(names);
    dependencies.shareSheet = wiredShareSheet(locator);
    return dependencies;
}

template <>
StatsFormatter::Dependencies wiredDependencies<StatsFormatter>() {
    return {wiredClock(serviceLocator())};
}

template <>
ViewingCalendarModel::Dependencies wiredDependencies<ViewingCalendarModel>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<PreferencesStore>(locator), wiredClock(locator)};
}
