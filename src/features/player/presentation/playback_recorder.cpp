/*
 * Passes on what was watched to the playback repository, the statistics and the achievements
 * without making the caller wait. The recording methods copy their arguments into a lambda and
 * give it to a shared helper, which keeps the service alive, runs the write as a detached
 * coroutine and logs an exception. Channel marks and movie positions first check for demo mode and
 * then go to the demo history instead of the repository. Nothing here makes a later write wait for
 * an earlier one.
 */
#include "features/player/presentation/playback_recorder.h"

#include "core/demo/demo_history.h"
#include "core/errors/exceptions.h"
#include "core/gamification/achievement_tracker.h"
#include "core/stats/stats_tracker.h"
#include "features/player/domain/playback_repository.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <functional>

namespace {

// Runs one write to its end without the caller waiting; `keep` holds its service until then. The write
// gets everything it uses as parameters, so nothing it reads dies before it.
template <typename Service, typename Write>
void detach(std::shared_ptr<Service> keep, QString what, Write write) {
    // A service that was not supplied skips its write silently, with no line in the log.
    if (!keep) return;
    // This lambda has no captures on purpose: parameters are kept in the coroutine frame, while
    // captures would stay in the temporary lambda object, which is gone once the first suspension
    // returns to the caller.
    [](std::shared_ptr<Service> service, QString label, Write step) -> QCoro::Task<> {
        try {
            // The step is held by this frame while it is awaited, so its own captures stay valid
            // through the waits inside it.
            co_await step(*service);
        } catch (...) {
            // What was lost and why: the one trace of a viewing that did not reach the database.
            klog::line(QStringLiteral("[Player] ") + label + QStringLiteral(" not recorded: ") +
                       errorText(std::current_exception()));
        }
    }(std::move(keep), std::move(what), std::move(write));
}

// The row of a demo title does not exist: in demo mode the demo history keeps what was watched.
QCoro::Task<bool> keptForDemo(PlaybackRepository& playback, std::shared_ptr<PreferencesStore> preferences,
                              std::function<void(DemoHistory&)> write) {
    // Without preferences the repository is not even asked about demo mode, and the caller goes on
    // to its normal write.
    if (!preferences || !co_await playback.isDemo()) co_return false;
    DemoHistory history(std::move(preferences));
    // The demo write runs to its end here without a wait; the true that follows tells the caller
    // to leave the database alone.
    write(history);
    co_return true;
}

} // namespace

// A missing clock is replaced by the system one, because markChannelWatched reads it without a
// check. Missing services stay null and are skipped in detach.
ServicePlaybackRecorder::ServicePlaybackRecorder(std::shared_ptr<PlaybackRepository> playback,
                                                 std::shared_ptr<StatsTracker> stats,
                                                 std::shared_ptr<AchievementTracker> achievements,
                                                 std::shared_ptr<PreferencesStore> preferences,
                                                 std::shared_ptr<Clock> clock)
    : playback_(std::move(playback)),
      stats_(std::move(stats)),
      achievements_(std::move(achievements)),
      preferences_(std::move(preferences)),
      clock_(clock ? std::move(clock) : Clock::system()) {}

void ServicePlaybackRecorder::markChannelWatched(const QString& channelId) {
    // The time is taken at the call, not when the write gets its turn. Only the demo history
    // receives it; the repository is given the channel id alone.
    const QDateTime at = clock_->now();
    detach(playback_, QStringLiteral("Last watched"),
           [channelId, at, preferences = preferences_](PlaybackRepository& playback) -> QCoro::Task<> {
               auto write = [channelId, at](DemoHistory& h) { h.markChannelWatched(channelId, at); };
               if (co_await keptForDemo(playback, preferences, write)) co_return;
               co_await playback.updateChannelLastWatched(channelId);
           });
    // Each channel opened is a change of channel for speed_zapper.
    detach(achievements_, QStringLiteral("Zap"),
           [channelId](AchievementTracker& tracker) -> QCoro::Task<> { co_await tracker.recordZap(channelId); });
}

void ServicePlaybackRecorder::saveVodPosition(const QString& vodId, qint64 seconds) {
    // The label is built up front so that a failure names what was lost, for example "Position 95
    // s of movie 7 not recorded" followed by the error text.
    detach(playback_, QStringLiteral("Position %1 s of movie %2").arg(seconds).arg(vodId),
           [vodId, seconds, preferences = preferences_](PlaybackRepository& playback) -> QCoro::Task<> {
               auto write = [vodId, seconds](DemoHistory& h) { h.saveMoviePosition(vodId, seconds); };
               if (co_await keptForDemo(playback, preferences, write)) co_return;
               co_await playback.updateVodLastPosition(vodId, seconds);
           });
}

void ServicePlaybackRecorder::recordSession(const QString& contentId, const QString& title, qint64 seconds,
                                            const QString& contentType) {
    // The capture by value copies the strings behind the reference parameters, which the caller
    // may free as soon as this method returns.
    detach(stats_, QStringLiteral("Session of \"%1\" (%2 s, %3)").arg(title).arg(seconds).arg(contentType),
           [=](StatsTracker& stats) -> QCoro::Task<> {
               co_await stats.recordSession(contentId, title, seconds, contentType);
           });
    // A separate write, so a failure in the statistics does not keep the content type from the
    // achievements.
    detach(achievements_, QStringLiteral("Content type"), [contentType](AchievementTracker& tracker) -> QCoro::Task<> {
        co_await tracker.recordContentType(contentType);
    });
}

void ServicePlaybackRecorder::recordCategoryMinutes(const QString& categoryName, qint64 minutes) {
    detach(stats_, QStringLiteral("Category minutes"),
           [=](StatsTracker& stats) -> QCoro::Task<> { co_await stats.recordCategoryMinutes(categoryName, minutes); });
}

void ServicePlaybackRecorder::recordAchievements(const QString& contentId, const QString& categoryId,
                                                 const std::optional<QString>& categoryName, qint64 minutes,
                                                 bool isLive) {
    // No member is read inside the lambda, so the write can finish even after the recorder is
    // gone.
    detach(achievements_, QStringLiteral("Achievements"), [=](AchievementTracker& tracker) -> QCoro::Task<> {
        co_await tracker.recordAndCheck(contentId, categoryId, categoryName, minutes, isLive);
    });
}

void ServicePlaybackRecorder::upsertHistory(qint64 subProfileId, const QString& contentId, const QString& contentType,
                                            qint64 seconds, const std::optional<QString>& cover, const QString& title,
                                            qint64 positionSecs) {
    // Time watched and position are separate values: 30 s watched after a jump may well end at 600
    // s.
    const QString what = QStringLiteral("History of \"%1\" for viewer %2 (%3 s watched, at %4 s)")
                             .arg(title)
                             .arg(subProfileId)
                             .arg(seconds)
                             .arg(positionSecs);
    detach(playback_, what, [=](PlaybackRepository& playback) -> QCoro::Task<> {
        co_await playback.upsertSubProfileHistory(subProfileId, contentId, contentType, seconds, cover, title,
                                                  positionSecs);
    });
}

// This one does not pass through detach, so the label and the logging there do not apply to it.
void ServicePlaybackRecorder::triggerSpecial(const QString& id) { reportAchievementEvent(achievements_, id); }
