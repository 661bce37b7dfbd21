/*
 * Turns events, database watches and parental lock changes into one favourites state. Starting
 * reads the ratings and opens three watches plus a demo check; combine builds a success state once
 * all four have answered, and again at each later delivery. Two counters, one for watches and one
 * for ratings, let late answers from a replaced request be recognised and dropped. Every state
 * change goes through emitState, and the shared alive_ flag stops work that resumes after close.
 */
#include "features/favorites/presentation/favorites_bloc.h"

#include "core/catalogue/catalogue_rows.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_mapping.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QPointer>

namespace {

void logError(const QString& what, std::exception_ptr error) {
    klog::line(QStringLiteral("[FavoritesBloc] ") + what + QStringLiteral(": ") + errorText(error));
}

} // namespace

FavoritesBloc::FavoritesBloc(std::shared_ptr<FavoritesRepository> repository,
                             std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ParentalControl> parental,
                             QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      preferences_(std::move(preferences)),
      parental_(std::move(parental)) {
    if (!parental_) return;
    connect(parental_.get(), &ParentalControl::lockChanged, this, [this] {
        // A zero generation means nothing was started yet, and start will read the lock itself. In
        // the error state the retry does the same.
        if (!*alive_ || state_.kind() == FavoritesState::Kind::error || watchGeneration_ == 0) return;
        watch();
        // Ratings follow the state: a shown list is replaced directly, while before the first
        // success they are only kept for combine to pick up.
        if (state_.isSuccess()) refreshRatings();
        else loadStartRatings();
    });
}

FavoritesBloc::~FavoritesBloc() { close(); }

// Can be called more than once; the destructor calls it again. The flag drops first, so nothing
// that arrives during the cancelling can emit.
void FavoritesBloc::close() {
    if (!*alive_) return;
    *alive_ = false;
    channels_.cancel();
    vodItems_.cancel();
    series_.cancel();
}

void FavoritesBloc::add(FavoritesEvent event) {
    if (!*alive_) return;
    if (std::holds_alternative<FavoritesStarted>(event)) {
        start();
    } else if (const auto* changed = std::get_if<FavoritesTabChanged>(&event)) {
        // Before success there is no selected tab to change, so the event is dropped rather than
        // remembered.
        if (state_.isSuccess())
            emitState(state_.with([tab = changed->tab](FavoritesSuccess& s) { s.selectedTab = tab; }));
    } else if (std::holds_alternative<FavoritesRefreshRatings>(event)) {
        if (state_.isSuccess()) refreshRatings();
    }
}

QSet<QString> FavoritesBloc::excluded() const {
    return ExcludedCategories::current(*preferences_, parental_.get()).locked();
}

void FavoritesBloc::emitState(FavoritesState state) {
    // An equal state is not announced, so a watch that delivers the same rows again causes no
    // signal.
    if (!*alive_ || state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}

void FavoritesBloc::start() {
    // A second start is the error view's retry; while the lists are shown it has nothing to do.
    if (state_.isSuccess()) return;
    emitState(FavoritesState::loading());
    // Ratings left from an earlier attempt must not enter the new success state; if this read
    // fails, the list stays empty.
    startRatings_.clear();
    loadStartRatings();
    watch();
}

void FavoritesBloc::watch() {
    // Each watch gets its own number, and the callbacks compare theirs with the current one. If
    // the lock changes during watch 1, watch 2 begins and whatever watch 1 still delivers is
    // ignored.
    const quint64 generation = ++watchGeneration_;
    // Emptied so that rows read under the old exclusion are never combined with new ones; the
    // state on screen stays until all four answers are in again.
    latest_ = {};
    const QSet<QString> without = excluded();
    auto onError = [this, generation](std::exception_ptr error) {
        if (generation == watchGeneration_) onWatchError(error);
    };
    // The deliveries come on this object's thread while it lives (the subscriptions end with it).
    auto follow = [this, generation, onError](const auto& stream, auto slot) {
        // The slot is a pointer to a member of Latest, which lets one lambda serve three lists of
        // different row types.
        return stream.listen(
            this,
            [this, generation, slot](const auto& rows) {
                if (generation != watchGeneration_) return;
                latest_.*slot = rows;
                combine();
            },
            onError);
    };
    // The lambda captures nothing on purpose: its closure is a temporary that dies at the end of
    // this statement, while parameters are kept in the coroutine's own frame across the wait.
    [](QPointer<FavoritesBloc> self, std::shared_ptr<bool> alive, std::shared_ptr<FavoritesRepository> repository,
       quint64 generation) -> QCoro::Task<> {
        bool isDemo = false;
        try {
            isDemo = co_await repository->isDemo();
        } catch (...) {
            // An unreadable profile row reads as no demo: the database's lists are shown.
        }
        // The flag and the QPointer are tested before the generation, because that one is read
        // through self.
        if (!*alive || !self || generation != self->watchGeneration_) co_return;
        self->latest_.demo = isDemo;
        // This may be the first or the last of the four answers; combine returns quietly while
        // others are still awaited.
        self->combine();
    }(QPointer(this), alive_, repository_, generation);
    channels_ = follow(repository_->watchFavoriteChannels(without), &Latest::channels);
    vodItems_ = follow(repository_->watchFavoriteVodItems(without), &Latest::vodItems);
    series_ = follow(repository_->watchFavoriteSeriesItems(without), &Latest::series);
}

void FavoritesBloc::combine() {
    // An empty list counts as delivered: only an unset optional holds the state back, so a profile
    // without favourites still reaches success.
    if (!latest_.channels || !latest_.vodItems || !latest_.series || !latest_.demo) return;
    FavoritesSuccess fields;
    if (*latest_.demo) {
        // The demo catalogue does not pass through the watches, so the exclusion is applied here:
        // by the channel call itself, and by category for movies and series.
        const QSet<QString> without = excluded();
        const DemoFavorites stars(preferences_);
        for (const Channel& c : stars.applied(DemoData::liveChannelsOf(std::nullopt, without)))
            if (c.isFavorite) fields.channels.append(c);
        for (const VodItem& m : stars.applied(DemoData::vodItems()))
            if (m.isFavorite && !without.contains(m.categoryId)) fields.vodItems.append(m);
        for (const Series& s : stars.applied(DemoData::seriesList()))
            if (s.isFavorite && !without.contains(s.categoryId)) fields.series.append(s);
    } else {
        fields.channels = channelsFromRows(*latest_.channels);
        fields.vodItems = vodItemsFromRows(*latest_.vodItems);
        fields.series = seriesFromRows(*latest_.series);
    }
    // The fields start out fresh, so the tab and ratings are carried over; without this, each
    // database change would send the user back to the first tab and empty the ratings.
    if (state_.isSuccess()) {
        fields.selectedTab = state_.selectedTab();
        fields.ratedContents = state_.ratedContents();
    } else {
        fields.ratedContents = startRatings_;
    }
    emitState(FavoritesState::success(std::move(fields)));
}

void FavoritesBloc::onWatchError(std::exception_ptr error) {
    // One failing watch ends the three: the combination could never be complete again.
    ++watchGeneration_;
    channels_.cancel();
    vodItems_.cancel();
    series_.cancel();
    logError(QStringLiteral("Favourites watch failed"), error);
    // With lists already shown the error is only logged, and the next lock change opens new
    // watches.
    if (!state_.isSuccess()) emitState(FavoritesState::error(errorStateText(error)));
}

// Only the newest read answers: an older one, a failed one (logged) or one that outlived the controller gives none.
QCoro::Task<std::optional<QList<RatedContent>>> FavoritesBloc::readRatings() {
    auto alive = alive_;
    auto repository = repository_;
    // Numbered before the wait: if read 2 starts while read 1 is pending, read 1 finds 2 here and
    // gives none, whichever finishes first.
    const quint64 generation = ++ratingsGeneration_;
    QList<RatedContent> loaded;
    try {
        // The exclusion is taken when the read begins; a lock change during the wait starts a
        // newer read that replaces this one.
        loaded = co_await repository->getRatedContents(excluded());
    } catch (...) {
        if (*alive) logError(QStringLiteral("Ratings not read"), std::current_exception());
        co_return std::nullopt;
    }
    if (!*alive || generation != ratingsGeneration_) co_return std::nullopt;
    co_return loaded;
}

QCoro::Task<> FavoritesBloc::loadStartRatings() {
    auto alive = alive_;
    // The flag is tested again below because this coroutine resumes separately from readRatings,
    // and state_ belongs to the object.
    const auto loaded = co_await readRatings();
    // Reaches the state only through the first success state; after it, only a refresh changes the list.
    if (!loaded || !*alive || state_.isSuccess()) co_return;
    startRatings_ = *loaded;
}

QCoro::Task<> FavoritesBloc::refreshRatings() {
    auto alive = alive_;
    const auto loaded = co_await readRatings();
    // Applied to the state as it is now, so a favourites update that came meanwhile stays.
    if (!loaded || !*alive || !state_.isSuccess()) co_return;
    emitState(state_.with([&loaded](FavoritesSuccess& s) { s.ratedContents = *loaded; }));
}
