/*
 * Gathers the home dashboard's content and publishes it as one state. Each start is a new run:
 * onStarted finds out the demo flag, the excluded categories and the preferred ones, launches the
 * recommendations and subscribes to the movie and channel lists. Their answers are stored and lead
 * to publish, which holds back until both lists have come. A generation number marks the run;
 * starting, failing and closing raise it, so answers of an older run are dropped.
 */
#include "features/home/presentation/home_bloc.h"

#include "core/auth/active_profile_key.h"
#include "core/catalogue/catalogue_rows.h"
#include "core/demo/demo_data.h"
#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/recommendations/recommendation_engine.h"
#include "core/sub_profile/genre_matcher.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/preferences_store.h"

namespace {

// The engine stays alive for the whole request: it comes in as a parameter, kept in the frame.
QCoro::Task<QList<RecommendationSection>> recommendFrom(std::shared_ptr<RecommendationEngine> engine,
                                                        QSet<QString> excluded, QStringList preferred) {
    co_return co_await engine->generateRecommendations(std::move(excluded), std::move(preferred));
}

// A featured poster needs no plot, year or duration.
VodItem featured(const VodItemData& row) {
    VodItem item = vodItemFromRow(row);
    item.plot.reset();
    item.releaseYear.reset();
    item.durationSecs.reset();
    return item;
}

// A movie without a rating is not featured.
bool isFeatured(const std::optional<double>& rating) { return rating && *rating >= HomeBloc::kFeaturedMinRating; }

// The demo movies do not come through the filtered database query, so their excluded categories
// are taken out here.
template <class T>
QList<T> outside(const QList<T>& items, const QSet<QString>& excluded) {
    QList<T> kept;
    for (const auto& item : items)
        if (!excluded.contains(item.categoryId)) kept << item;
    return kept;
}

// Movie categories first, then series ones; an id seen twice keeps its first name.
QList<QPair<QString, QString>> categoryPairs(const QList<Category>& movies, const QList<Category>& series) {
    QList<QPair<QString, QString>> pairs;
    // The set answers whether an id was met before, while the list keeps the order.
    QSet<QString> seen;
    for (const auto* list : {&movies, &series})
        for (const auto& category : *list)
            if (!seen.contains(category.id)) {
                seen.insert(category.id);
                pairs.append({category.id, category.name});
            }
    return pairs;
}

} // namespace

// Wraps the engine in a function that holds a share of it. Without an engine the function is
// empty, which onStarted tests before it asks for recommendations.
HomeBloc::HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<PreferencesStore> preferences,
                   std::shared_ptr<RecommendationEngine> engine, std::shared_ptr<SubProfileService> subProfiles,
                   std::shared_ptr<VodRepository> vod, std::shared_ptr<SeriesRepository> series,
                   std::shared_ptr<ParentalControl> parental, QObject* parent)
    : HomeBloc(std::move(repository), std::move(preferences),
               engine ? RecommendationSource([engine](QSet<QString> excluded, QStringList preferred) {
                   return recommendFrom(engine, std::move(excluded), std::move(preferred));
               })
                      : RecommendationSource(),
               std::move(subProfiles), std::move(vod), std::move(series), std::move(parental), parent) {}

HomeBloc::HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<PreferencesStore> preferences,
                   RecommendationSource recommendations, std::shared_ptr<SubProfileService> subProfiles,
                   std::shared_ptr<VodRepository> vod, std::shared_ptr<SeriesRepository> series,
                   std::shared_ptr<ParentalControl> parental, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      preferences_(std::move(preferences)),
      parental_(std::move(parental)),
      recommend_(std::move(recommendations)),
      subProfiles_(std::move(subProfiles)),
      vod_(std::move(vod)),
      series_(std::move(series)) {
    // What the lock hides changes what every list may show: start over with the new excluded set.
    if (parental_) {
        // Before the first start there is nothing to redo, and after close nothing may start
        // again.
        connect(parental_.get(), &ParentalControl::lockChanged, this, [this] {
            if (started_ && !closed_) add(HomeStarted{});
        });
    }
}

// The flag is shared with the waiting coroutines, which can still read it once this object is gone
// and then return without touching a member.
HomeBloc::~HomeBloc() {
    *alive_ = false;
    endRun();
}

// The event's content is not looked at: each call starts a new run, which replaces the one before.
void HomeBloc::add(HomeEvent) {
    if (closed_) return;
    started_ = true;
    launchGuarded(onStarted());
}

void HomeBloc::close() {
    closed_ = true;
    // Makes a run that is still waiting return at its next check, while closed_ keeps new ones
    // from starting.
    ++generation_;
    endRun();
}

// The controller may go with its screen while a step waits: after each wait the run checks `alive` and its
// generation before touching the controller again.
QCoro::Task<> HomeBloc::onStarted() {
    auto alive = alive_;
    // With two quick starts the first run holds 1 and the second raises the counter to 2, so the
    // first one returns after its wait.
    const quint64 generation = ++generation_;
    // Drops the lists of the previous run without emitting a state, so the dashboard keeps its
    // last state until the new run publishes or fails.
    endRun();
    auto repository = repository_;
    auto preferences = preferences_;
    auto parental = parental_;
    auto vod = vod_;
    auto series = series_;
    const QStringList genres = subProfiles_ ? subProfiles_->genrePreferences() : QStringList();

    // Kept aside rather than handled in the catch: fail touches the controller, so the check that
    // it still exists has to come first.
    std::exception_ptr error;
    bool demo = false;
    QSet<QString> excluded;
    try {
        // Without preferences or a stored profile id, the demo flag stays false.
        if (const auto id = preferences ? preferences->getInt64(QString::fromLatin1(kActiveProfileKey)) : std::nullopt)
            demo = co_await repository->isDemoProfile(*id);
        if (preferences) excluded = ExcludedCategories::current(*preferences, parental.get()).all();
    } catch (...) { error = std::current_exception(); }
    if (!*alive || generation != generation_) co_return;
    if (error) {
        fail(error);
        co_return;
    }

    QStringList preferred;
    // Preferred categories are an extra: a failure to read them leaves the list empty and the run
    // goes on, unlike a failure above, which ends it.
    if (!genres.isEmpty() && vod && series) {
        try {
            const QList<Category> movieCategories = co_await vod->getCategories();
            const QList<Category> seriesCategories = co_await series->getCategories();
            preferred = GenreMatcher::matchCategories(genres, categoryPairs(movieCategories, seriesCategories));
        } catch (...) { preferred.clear(); }
        if (!*alive || generation != generation_) co_return;
    }

    // Stored before follow, because the streams are opened with excluded_ and publish reads both
    // values.
    demo_ = demo;
    excluded_ = excluded;
    // Not awaited, so slow recommendations do not hold up the lists. They may arrive before or
    // after them.
    if (recommend_) launchGuarded(loadRecommendations(generation, excluded, preferred));
    follow(generation);
}

QCoro::Task<> HomeBloc::loadRecommendations(quint64 generation, QSet<QString> excluded, QStringList preferred) {
    auto alive = alive_;
    auto source = recommend_;
    std::optional<QList<RecommendationSection>> sections;
    try {
        sections = co_await source(std::move(excluded), std::move(preferred));
    } catch (...) {
        // No rows: the dashboard goes on without them.
    }
    if (!*alive || generation != generation_ || !sections) co_return;
    // Stored even if a list has yet to arrive: publish then returns early, and the call made for
    // the last list picks the sections up.
    recommendations_ = *sections;
    publish();
}

void HomeBloc::follow(quint64 generation) {
    // fail raises the generation, so when both streams report an error in one run, the second is
    // ignored.
    auto onError = [this, generation](std::exception_ptr e) {
        if (generation == generation_) fail(e);
    };
    moviesSubscription_ = repository_->watchContinueWatching(excluded_).listen(
        this,
        [this, generation](const QList<VodItemData>& rows) {
            if (generation != generation_) return;
            movies_ = rows;
            publish();
        },
        onError);
    channelsSubscription_ = repository_->watchRecentChannels(kRecentChannelsCap, excluded_)
                                .listen(
                                    this,
                                    [this, generation](const QList<ChannelData>& rows) {
                                        if (generation != generation_) return;
                                        channels_ = rows;
                                        publish();
                                    },
                                    onError);
}

void HomeBloc::publish() {
    // An unset list has not answered yet, while an empty one has: a profile without history still
    // gets a ready state.
    if (!movies_ || !channels_) return;
    QList<VodItem> continueWatching;
    QList<Channel> recent;
    QList<VodItem> featuredVod;
    // In demo mode the stored lists only decide when to publish; their rows are not used.
    if (demo_) {
        for (const auto& item : outside(DemoData::vodItems(), excluded_)) {
            if (featuredVod.size() < kFeaturedCap) featuredVod << item;
            if (item.lastPosition > 0) continueWatching << item;
        }
        recent = DemoData::liveChannelsOf(std::nullopt, excluded_).mid(0, 6);
    } else {
        for (const auto& row : *movies_) {
            // The two caps are independent: a row can enter both lists, and the search for
            // featured movies goes on after the continue-watching list is full.
            if (continueWatching.size() < kContinueWatchingCap) continueWatching << vodItemFromRow(row);
            if (featuredVod.size() < kFeaturedCap && isFeatured(row.rating)) featuredVod << featured(row);
        }
        recent = channelsFromRows(*channels_);
    }
    emitState(HomeState::ready(demo_, continueWatching, recent, featuredVod, recommendations_));
}

void HomeBloc::fail(std::exception_ptr error) {
    // Raised first, so recommendations still on their way cannot be stored into the run that ends
    // here.
    ++generation_;
    endRun();
    emitState(HomeState::error(shownFailureText(QStringLiteral("[HOME] Home not loaded"), error)));
}

// Leaves the generation alone and emits nothing. Callers raise the generation first, or clear the
// alive flag in the destructor, because cancelling the subscriptions does not stop a waiting
// coroutine.
void HomeBloc::endRun() {
    moviesSubscription_.cancel();
    channelsSubscription_.cancel();
    movies_.reset();
    channels_.reset();
    recommendations_.clear();
}

void HomeBloc::emitState(HomeState state) {
    // A stream may repeat the same content, and a restart may end with it: an equal state is not
    // announced again.
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
