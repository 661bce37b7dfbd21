/*
 * Assembles the services behind the guide page and the timeline strip. Both fetch their guide
 * services through guideService, which turns a missing or failing one into an empty pointer, so
 * the receiving types must accept null for each of them separately.
 */
#include "app/wiring/wiring_support.h"
#include "core/epg/epg_reminder_service.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/parental_control.h"
#include "features/epg/domain/epg_repository.h"
#include "features/epg/presentation/epg_guide_page.h"
#include "features/epg/presentation/epg_timeline_model.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

namespace {

// A service that fails to build leaves its part of the screen empty rather than the screen unmade.
template <class T>
std::shared_ptr<T> guideService(ServiceLocator& locator, const QString& what) {
    // An unregistered service is an ordinary case and gives null without a log line; only a failed
    // build is logged.
    if (!locator.isRegistered<T>()) return nullptr;
    try {
        return locator.get<T>();
    } catch (const std::exception& e) {
        // With the page's text and an error of "disk error" the line reads "[EPG] Guide service
        // unavailable: disk error". Both values go into one arg call, so a %1 inside the error
        // text is not taken for a placeholder.
        klog::line(QStringLiteral("[EPG] %1: %2").arg(what, QString::fromUtf8(e.what())));
        return nullptr;
    }
}

} // namespace

template <>
EpgGuidePage::Dependencies wiredDependencies<EpgGuidePage>() {
    auto& locator = serviceLocator();
    const QString unavailable = QStringLiteral("Guide service unavailable");
    return {guideService<EpgRepository>(locator, unavailable),
            guideService<EpgReminderService>(locator, unavailable),
            guideService<GetLiveCategoriesUseCase>(locator, unavailable),
            guideService<GetLiveChannelsUseCase>(locator, unavailable),
            guideService<PreferencesStore>(locator, unavailable),
            wiredClock(locator),
            [tracker = achievementTrackerOf(locator)](const QString& id) { reportAchievementEvent(tracker, id); },
            wiredIfRegistered<ParentalControl>(locator)};
}

template <>
EpgTimelineModel::Dependencies wiredDependencies<EpgTimelineModel>() {
    auto& locator = serviceLocator();
    // Without a guide the strip stays empty, as after any failed request.
    return {guideService<EpgRepository>(locator, QStringLiteral("Guide unavailable for the strip")),
            wiredClock(locator)};
}
