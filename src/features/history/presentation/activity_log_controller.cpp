/*
 * Reads the activity log with the tracker's figures and turns it into day groups for the timeline.
 * load() fixes the excluded categories and the current time, raises the generation and launches a
 * task that holds its own references to the sources. Once its reads are over, the task writes the
 * result into the controller, applies the filter and emits changed. Choosing another filter
 * regroups the entries already held, without a new read. Dependencies must be set before load(),
 * which does nothing without a history.
 */
#include "features/history/presentation/activity_log_controller.h"

#include "core/demo/demo_history.h"
#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/stats/stats_tracker.h"
#include "features/history/domain/history_repository.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

#include <QPointer>

class ActivityLogTasks {
public:
    // Three reads one after the other; the screen may have gone (or started a newer read) after each.
    static QCoro::Task<> load(QPointer<ActivityLogController> screen, int generation,
                              std::shared_ptr<HistoryRepository> history, std::shared_ptr<StatsTracker> tracker,
                              QSet<QString> excluded, bool checkDemo, std::shared_ptr<PreferencesStore> preferences,
                              QDateTime now) {
        // Results gather in locals, so a failed read leaves the former entries, total and streak
        // in place.
        QList<ActivityLogEntry> entries;
        qint64 total = 0;
        int streak = 0;
        std::exception_ptr error;
        try {
            auto log = history->getActivityLog(excluded);
            entries = co_await std::move(log);
            // Demo mode's catalogue has no rows in the database: what was watched in it is in the demo history.
            if (checkDemo && co_await history->isDemo()) entries = DemoHistory(preferences).activityLog(now, excluded);
            // Without a tracker both figures stay 0. These reads share the try with the log, so a
            // failure here makes the whole load an error.
            if (tracker) {
                auto minutes = tracker->getTotalMinutes();
                total = co_await std::move(minutes);
                auto days = tracker->getCurrentStreak();
                streak = co_await std::move(days);
            }
        } catch (...) { error = std::current_exception(); }
        // If a lock change starts read 2 while read 1 waits, generation_ is 2 when read 1 ends; 1
        // does not match, so its result or error is dropped. The null test has to come first.
        if (!screen || screen->generation_ != generation) co_return;
        if (error) {
            screen->status_ = LoadStatus::Error;
            screen->errorMessage_ = shownFailureText(QStringLiteral("[History] Activity log not read"), error);
        } else {
            screen->status_ = LoadStatus::Success;
            screen->errorMessage_.clear();
            screen->entries_ = std::move(entries);
            screen->totalMinutes_ = total;
            screen->streak_ = streak;
            screen->applyFilter();
        }
        Q_EMIT screen->changed();
    }
};

ActivityLogController::ActivityLogController(QObject* parent) : QObject(parent) {}

ActivityLogController::~ActivityLogController() = default;

void ActivityLogController::setDependencies(Dependencies dependencies) {
    history_ = std::move(dependencies.history);
    tracker_ = std::move(dependencies.tracker);
    preferences_ = std::move(dependencies.preferences);
    clock_ = dependencies.clock ? std::move(dependencies.clock) : Clock::system();
    // Followed last, so that the callback finds the new sources in place. The log must be read
    // again because the excluded categories depend on the lock.
    followParentalLock(parental_, std::move(dependencies.parental), this, [this] {
        if (history_) load();
    });
}

void ActivityLogController::componentComplete() {
    if (!history_) setDependencies(wiredDependencies<ActivityLogController>());
    load();
}

QString ActivityLogController::totalTime() const { return ActivityLogFormat::totalTime(totalMinutes_); }

void ActivityLogController::load() {
    if (!history_) return;
    // A read after the first (a retry, a lock change) keeps what is shown until it lands, unless it failed.
    if (status_ == LoadStatus::Error) {
        status_ = LoadStatus::Loading;
        Q_EMIT changed();
    }
    const QSet<QString> excluded =
        preferences_ ? ExcludedCategories::current(*preferences_, parental_.get()).locked() : QSet<QString>();
    // Without preferences there is no active profile, so no demo to ask about.
    launchGuarded(ActivityLogTasks::load(QPointer(this), ++generation_, history_, tracker_, excluded,
                                         preferences_ != nullptr, preferences_, clock_->now()));
}

void ActivityLogController::setFilter(const QString& filter) {
    // Setting the same value again neither rebuilds the timeline nor emits changed.
    if (filter == filter_) return;
    filter_ = filter;
    applyFilter();
    Q_EMIT changed();
}

// Works on a copy and leaves entries_ whole: going from "vod" back to "all" needs no read, and
// entryCount ignores the filter.
void ActivityLogController::applyFilter() {
    QList<ActivityLogEntry> visible;
    for (const ActivityLogEntry& entry : std::as_const(entries_))
        if (filter_ == QLatin1String("all") || entry.type == filter_) visible.append(entry);
    // Taken once, so the grouping and the model measure from the same instant even around
    // midnight.
    const QDateTime now = clock_->now();
    const auto s = S::of();
    timeline_.setGroups(ActivityLogFormat::groupByDate(visible, now, *s), now, *s);
}
