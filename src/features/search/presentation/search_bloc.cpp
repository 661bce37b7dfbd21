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

// The items outside `excluded`; `leftOut` counts those that were not.
template <class T>
QList<T> outside(QList<T> items, const QSet<QString>& excluded, int* leftOut = nullptr) {
    if (excluded.isEmpty()) return items;
    const qsizetype removed = items.removeIf([&excluded](const T& item) { return excluded.contains(item.categoryId); });
    if (leftOut) *leftOut += int(removed);
    return items;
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
        // Locked categories are left out unseen; hidden ones are found and then left out here, so the screen
        // can say that some matches sit in categories the user (or the first-run filter) hid.
        const ExcludedCategories excluded = ExcludedCategories::forSearch(*deps_.preferences, parental.get());
        QSet<QString> hiddenOnly = excluded.hidden();
        hiddenOnly.subtract(excluded.locked());
        QList<Channel> channels = co_await live->searchChannels(query, excluded.locked());
        if (!*alive || !latest.current()) co_return;
        QList<VodItem> movies = co_await vod->search(query, excluded.locked());
        if (!*alive || !latest.current()) co_return;
        QList<Series> shows = co_await series->search(query, excluded.locked());
        if (!*alive || !latest.current()) co_return;
        int hiddenMatches = 0;
        channels = outside(outside(std::move(channels), excluded.locked()), hiddenOnly, &hiddenMatches);
        movies = outside(outside(std::move(movies), excluded.locked()), hiddenOnly, &hiddenMatches);
        shows = outside(outside(std::move(shows), excluded.locked()), hiddenOnly, &hiddenMatches);
        emitState(SearchState::success(query, std::move(channels), std::move(movies), std::move(shows), hiddenMatches));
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
