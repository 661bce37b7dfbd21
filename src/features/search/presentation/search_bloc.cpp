#include "features/search/presentation/search_bloc.h"

#include "core/errors/failure_mapping.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/excluded_categories.h"
#include "features/live/domain/live_repository.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

namespace {

// The items outside `excluded`.
template <class T>
QList<T> outside(QList<T> items, const QSet<QString>& excluded) {
    if (!excluded.isEmpty()) items.removeIf([&excluded](const T& item) { return excluded.contains(item.categoryId); });
    return items;
}

// Adds to `count` the matches of a search that sit in the `hidden` categories; a search that gave as many rows
// as a search gives may have had more of them (`cut`).
template <class T>
void countHidden(const QList<T>& found, const QSet<QString>& hidden, int* count, bool* cut) {
    for (const T& item : found)
        if (hidden.contains(item.categoryId)) ++*count;
    if (found.size() >= LiveRepository::kSearchLimit) *cut = true;
}

} // namespace

SearchBloc::SearchBloc(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      debounce_(deps_.clock ? deps_.clock : Clock::system(), kDebounce) {}

SearchBloc::~SearchBloc() { close(); }

void SearchBloc::close() {
    if (!*alive_) return;
    *alive_ = false;
    debounce_.cancel();
}

void SearchBloc::add(SearchEvent event) {
    if (!*alive_) return;
    if (const auto* changed = std::get_if<SearchQueryChanged>(&event)) {
        // The gate calls this only while it (and so this controller) exists.
        debounce_.add(
            [this, query = changed->query](DebouncedLatest::Latest latest) { return onQuery(query, latest); });
        return;
    }
    // Cleared: a query still waiting is forgotten and a running search made stale, so the idle screen
    // never shows its result.
    debounce_.cancel();
    emitState(SearchState::idle());
}

void SearchBloc::emitState(SearchState state) {
    if (!*alive_ || state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}

QCoro::Task<> SearchBloc::onQuery(QString query, DebouncedLatest::Latest latest) {
    if (query.trimmed().isEmpty()) {
        emitState(SearchState::idle());
        co_return;
    }
    emitState(SearchState::loading());
    auto alive = alive_;
    // Held by the frame: the searches run on even if the controller goes meanwhile.
    auto live = deps_.live;
    auto vod = deps_.vod;
    auto series = deps_.series;
    auto parental = deps_.parental;
    try {
        // Hidden and locked categories are left out by the searches themselves, before their limit, so a query
        // whose matches are mostly hidden still finds the visible ones. The screen says how many matches sit in
        // categories the user (or the first-run filter) hid: a second search leaves out only the locked ones.
        const ExcludedCategories excluded = ExcludedCategories::forSearch(*deps_.preferences, parental.get());
        QSet<QString> hiddenOnly = excluded.hidden();
        hiddenOnly.subtract(excluded.locked());
        QList<Channel> channels = co_await live->searchChannels(query, excluded.all());
        if (!*alive || !latest.current()) co_return;
        QList<VodItem> movies = co_await vod->search(query, excluded.all());
        if (!*alive || !latest.current()) co_return;
        QList<Series> shows = co_await series->search(query, excluded.all());
        if (!*alive || !latest.current()) co_return;
        int hiddenMatches = 0;
        bool cut = false;
        if (!hiddenOnly.isEmpty()) {
            const QList<Channel> hiddenChannels = co_await live->searchChannels(query, excluded.locked());
            if (!*alive || !latest.current()) co_return;
            countHidden(hiddenChannels, hiddenOnly, &hiddenMatches, &cut);
            const QList<VodItem> hiddenMovies = co_await vod->search(query, excluded.locked());
            if (!*alive || !latest.current()) co_return;
            countHidden(hiddenMovies, hiddenOnly, &hiddenMatches, &cut);
            const QList<Series> hiddenShows = co_await series->search(query, excluded.locked());
            if (!*alive || !latest.current()) co_return;
            countHidden(hiddenShows, hiddenOnly, &hiddenMatches, &cut);
        }
        channels = outside(std::move(channels), excluded.all());
        movies = outside(std::move(movies), excluded.all());
        shows = outside(std::move(shows), excluded.all());
        emitState(SearchState::success(query, std::move(channels), std::move(movies), std::move(shows), hiddenMatches,
                                       hiddenMatches > 0 && cut));
    } catch (...) {
        if (!*alive || !latest.current()) co_return;
        emitState(SearchState::error(errorStateText(std::current_exception())));
        co_return;
    }
    countSearch();
}

void SearchBloc::countSearch() {
    if (!deps_.preferences) return;
    // Read and written with no wait between: two searches never count as one.
    const QString key = AchievementTracker::kSearchCount;
    deps_.preferences->setInt(key, deps_.preferences->getInt(key).value_or(0) + 1);
    reportAchievementEvent(deps_.achievements, QStringLiteral("search_master"));
    reportAchievementEvent(deps_.achievements, QStringLiteral("search_100"));
}
