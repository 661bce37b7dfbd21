/*
 * Feeds the three history tabs and clears the watch marks. Completing the screen, changing the
 * tab, a change of the parental lock and a finished clearing lead to listen, which asks whether
 * the profile is a demo one and passes the answer to follow. That fills the open tab's model once
 * from the demo history or subscribes it to the repository's list. Each listen raises a generation
 * number, so an answer overtaken by a newer call is dropped.
 */
#include "features/history/presentation/history_screen_controller.h"

#include "core/demo/demo_history.h"
#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "features/history/domain/history_repository.h"
#include "features/history/presentation/history_format.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

QString orEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

// The "how long ago" text is worked out once against `now`, so it does not age until the rows are
// built again. Progress stays 0, as a live channel has no position.
QList<HistoryRow> channelRows(const QList<ChannelData>& channels, const QDateTime& now, const S& s) {
    QList<HistoryRow> rows;
    for (const ChannelData& c : channels) {
        PlayerArgs args;
        args.streamUrl = c.streamUrl;
        args.title = c.name;
        args.isLive = true;
        args.channelId = c.id;
        args.logoUrl = orEmpty(c.logoUrl);
        args.categoryId = c.categoryId;
        rows.append({c.id, c.name, HistoryFormat::timeAgo(c.lastWatched, now, s), orEmpty(c.logoUrl), 0.0, args, {}});
    }
    return rows;
}

QList<HistoryRow> movieRows(const QList<VodItemData>& movies) {
    QList<HistoryRow> rows;
    for (const VodItemData& v : movies) {
        PlayerArgs args;
        args.streamUrl = v.streamUrl;
        args.title = v.name;
        args.isLive = false;
        args.vodId = v.id;
        // The stored position is 64 bits wide and the player's is an int: a negative one starts at
        // 0 and one above 2147483647 is held there, where a plain cast would change its value.
        args.startPosition = int(std::clamp<qint64>(v.lastPosition, 0, std::numeric_limits<int>::max()));
        args.categoryId = v.categoryId;
        rows.append({v.id,
                     v.name,
                     HistoryFormat::position(v.lastPosition, v.durationSecs),
                     orEmpty(v.coverUrl),
                     HistoryFormat::progress(v.lastPosition, v.durationSecs),
                     args,
                     {}});
    }
    return rows;
}

// A tap on a series leads to its page rather than the player, so these rows have a location and no
// player arguments, the reverse of the other two kinds.
QList<HistoryRow> seriesRows(const QList<SeriesItemData>& series, const QDateTime& now, const S& s) {
    QList<HistoryRow> rows;
    for (const SeriesItemData& item : series) {
        // The id goes into a path: encoded, so a "/" or "?" in it cannot lead elsewhere.
        const QString location = QStringLiteral("/series/") + QString::fromUtf8(QUrl::toPercentEncoding(item.id));
        rows.append({item.id, item.name, HistoryFormat::timeAgo(item.lastWatched, now, s), orEmpty(item.coverUrl), 0.0,
                     std::nullopt, location});
    }
    return rows;
}

} // namespace

// Runs the clearing as a coroutine that owns its arguments: shared pointers for the stores and a
// guarded pointer to the screen. It can therefore go on after the screen is destroyed. As a friend
// of the controller it resets the private flag and calls listen.
class HistoryScreenTasks {
public:
    // The three writes start together, in this order (the worker runs them so); every one is awaited so
    // a failure is told to the screen rather than lost.
    static QCoro::Task<> clear(QPointer<HistoryScreenController> screen, std::shared_ptr<HistoryRepository> history,
                               std::shared_ptr<PreferencesStore> preferences) {
        DemoHistory(std::move(preferences)).clear();
        auto channels = history->clearChannelHistory();
        auto movies = history->clearVodHistory();
        auto series = history->clearSeriesHistory();
        QString failure;
        // Each wait has its own try, so one failed write does not keep the others from being
        // awaited. The screen is told the text of the first failure.
        for (auto* task : {&channels, &movies, &series}) {
            try {
                co_await std::move(*task);
            } catch (...) {
                const QString text =
                    shownFailureText(QStringLiteral("[History] History not cleared"), std::current_exception());
                if (failure.isEmpty()) failure = text;
            }
        }
        // The screen may have been destroyed during the waits, and everything below touches it.
        if (!screen) co_return;
        screen->clearing_ = false;
        Q_EMIT screen->clearingChanged();
        // The demo lists are read once, not watched: read them again.
        screen->listen();
        if (!failure.isEmpty()) Q_EMIT screen->clearFailed(S::of()->errorGeneric(failure));
    }
};

HistoryScreenController::HistoryScreenController(QObject* parent) : QObject(parent) {}

HistoryScreenController::~HistoryScreenController() = default;

void HistoryScreenController::setDependencies(Dependencies dependencies) {
    history_ = std::move(dependencies.history);
    preferences_ = std::move(dependencies.preferences);
    clock_ = dependencies.clock ? std::move(dependencies.clock) : Clock::system();
    // A change of the lock before the screen completes needs no action, because the first listen
    // leads to a fresh reading of the excluded categories.
    followParentalLock(parental_, std::move(dependencies.parental), this, [this] {
        if (started_) listen();
    });
}

void HistoryScreenController::componentComplete() {
    // Dependencies set beforehand are kept; the wired ones are fetched when there is no repository
    // yet.
    if (!history_) setDependencies(wiredDependencies<HistoryScreenController>());
    started_ = true;
    listen();
}

void HistoryScreenController::setCurrentTab(int tab) {
    // The tab number indexes models_, so anything outside 0 to 2 is refused.
    if (tab < 0 || tab > 2 || tab == currentTab_) return;
    currentTab_ = tab;
    Q_EMIT currentTabChanged();
    if (started_) listen();
}

QSet<QString> HistoryScreenController::excluded() const {
    return preferences_ ? ExcludedCategories::current(*preferences_, parental_.get()).locked() : QSet<QString>();
}

void HistoryScreenController::listen() {
    if (!history_) return;
    // Raised before the return below, so that path also outdates a question still waiting.
    // Example: a tab change during the first wait moves the counter from 1 to 2, and the answer
    // carrying 1 is then ignored.
    const int generation = ++listenGeneration_;
    // Without preferences there is no active profile, so no demo to ask about.
    if (!preferences_) return follow(false);
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // while captures would live in the lambda object, which is gone once this statement ends.
    [](QPointer<HistoryScreenController> self, std::shared_ptr<HistoryRepository> history,
       int generation) -> QCoro::Task<> {
        bool isDemo = false;
        try {
            isDemo = co_await history->isDemo();
        } catch (...) {
            // An unreadable profile row reads as no demo: the database's lists are shown.
        }
        if (self && generation == self->listenGeneration_) self->follow(isDemo);
    }(QPointer(this), history_, generation);
}

void HistoryScreenController::follow(bool demo) {
    // The callbacks below capture this pointer, so a list arriving after a tab change still goes
    // to the model it was read for, not to the newly opened one.
    HistoryListModel* model = &models_[currentTab_];
    if (demo) {
        // A database list followed until now would otherwise overwrite the demo rows.
        subscription_.cancel();
        const DemoHistory history(preferences_);
        if (currentTab_ == 0)
            model->setRows(channelRows(history.recentChannels(kChannelLimit, excluded()), clock_->now(), *S::of()));
        else if (currentTab_ == 1) model->setRows(movieRows(history.moviesInProgress(0, excluded())));
        else model->setRows(seriesRows(history.recentSeries(excluded()), clock_->now(), *S::of()));
        return;
    }
    // An error with no list shows the tab's empty state.
    auto onError = [model](std::exception_ptr) { model->setRows({}); };
    switch (currentTab_) {
    case 0:
        subscription_ = history_->watchRecentChannels(kChannelLimit, excluded())
                            .listen(
                                this,
                                [this, model](const QList<ChannelData>& rows) {
                                    model->setRows(channelRows(rows, clock_->now(), *S::of()));
                                },
                                onError);
        break;
    case 1:
        subscription_ =
            history_->watchRecentVod(excluded())
                .listen(
                    this, [model](const QList<VodItemData>& rows) { model->setRows(movieRows(rows)); }, onError);
        break;
    default:
        subscription_ = history_->watchRecentSeries(excluded())
                            .listen(
                                this,
                                [this, model](const QList<SeriesItemData>& rows) {
                                    model->setRows(seriesRows(rows, clock_->now(), *S::of()));
                                },
                                onError);
        break;
    }
}

QVariant HistoryScreenController::playerArgs(int tab, int row) const {
    // Series rows have no player arguments, so tab 2 is turned away along with numbers outside the
    // array.
    if (tab < 0 || tab > 1) return {};
    const HistoryRow* item = models_[tab].rowAt(row);
    if (!item || !item->playerArgs) return {};
    return item->playerArgs->toVariant();
}

QString HistoryScreenController::seriesLocation(int row) const {
    const HistoryRow* item = models_[2].rowAt(row);
    return item ? item->location : QString();
}

void HistoryScreenController::clearHistory() {
    if (!history_ || clearing_) return;
    // Set before the task is created, since a QCoro task runs at once up to its first wait. Set
    // afterwards, the flag could undo the reset of a task that had already finished, and later
    // clearings would be refused.
    clearing_ = true;
    Q_EMIT clearingChanged();
    launchGuarded(HistoryScreenTasks::clear(QPointer(this), history_, preferences_));
}
