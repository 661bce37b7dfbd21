#include "features/player/presentation/playback_recorder.h"

#include "core/database/app_database.h"
#include "core/gamification/achievement_tracker.h"
#include "core/stats/stats_tracker.h"
#include "platform/log.h"

namespace {

// Runs one write to its end without the caller waiting; `keep` holds its service until then. The write
// gets everything it uses as parameters, so nothing it reads dies before it.
template <typename Service, typename Write>
void detach(std::shared_ptr<Service> keep, QString what, Write write) {
    if (!keep) return;
    [](std::shared_ptr<Service> service, QString label, Write step) -> QCoro::Task<> {
        try {
            co_await step(*service);
        } catch (...) {
            klog::line(QStringLiteral("[Player] ") + label + QStringLiteral(" not recorded"));
        }
    }(std::move(keep), std::move(what), std::move(write));
}

} // namespace

ServicePlaybackRecorder::ServicePlaybackRecorder(std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<StatsTracker> stats,
                                                 std::shared_ptr<AchievementTracker> achievements)
    : database_(std::move(database)), stats_(std::move(stats)), achievements_(std::move(achievements)) {}

void ServicePlaybackRecorder::markChannelWatched(const QString& channelId) {
    detach(database_, QStringLiteral("Last watched"), [channelId](AppDatabase& db) -> QCoro::Task<> {
        co_await db.updateChannelLastWatched(channelId);
    });
}

void ServicePlaybackRecorder::saveVodPosition(const QString& vodId, qint64 seconds) {
    detach(database_, QStringLiteral("Position"), [vodId, seconds](AppDatabase& db) -> QCoro::Task<> {
        co_await db.updateVodLastPosition(vodId, seconds);
    });
}

void ServicePlaybackRecorder::recordSession(const QString& contentId, const QString& title, qint64 seconds,
                                            const QString& contentType) {
    detach(stats_, QStringLiteral("Session"), [=](StatsTracker& stats) -> QCoro::Task<> {
        co_await stats.recordSession(contentId, title, seconds, contentType);
    });
}

void ServicePlaybackRecorder::recordCategoryMinutes(const QString& categoryName, qint64 minutes) {
    detach(stats_, QStringLiteral("Category minutes"), [=](StatsTracker& stats) -> QCoro::Task<> {
        co_await stats.recordCategoryMinutes(categoryName, minutes);
    });
}

void ServicePlaybackRecorder::recordAchievements(const QString& contentId, const QString& categoryId,
                                                 const std::optional<QString>& categoryName, qint64 minutes,
                                                 bool isLive) {
    detach(achievements_, QStringLiteral("Achievements"), [=](AchievementTracker& tracker) -> QCoro::Task<> {
        co_await tracker.recordAndCheck(contentId, categoryId, categoryName, minutes, isLive);
    });
}

void ServicePlaybackRecorder::upsertHistory(qint64 subProfileId, const QString& contentId, const QString& contentType,
                                            qint64 seconds, const std::optional<QString>& cover, const QString& title,
                                            qint64 positionSecs) {
    detach(database_, QStringLiteral("History"), [=](AppDatabase& db) -> QCoro::Task<> {
        co_await db.upsertSubProfileHistory(subProfileId, contentId, contentType, seconds, cover, title, positionSecs);
    });
}

void ServicePlaybackRecorder::triggerSpecial(const QString& id) { reportAchievementEvent(achievements_, id); }
