#pragma once

#include "core/utils/debounced_latest.h"
#include "features/live/presentation/live_event.h"
#include "features/live/presentation/live_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class ParentalControl;
class Clock;
class GetLiveCategoriesUseCase;
class GetLiveChannelsUseCase;
class PreferencesStore;
class SearchChannelsUseCase;
class StreamHealthChecker;
class ToggleFavoriteUseCase;
class ZappingService;

// The controller of live television: ordered categories, the first one neither hidden nor locked, pages of
// 50 channels from the database, the provider refresh, search, favourites, the health scan and its sort.
//
// Events are handled as they come and may interleave at their waits, except searches: debounced 300 ms,
// and a newer search makes the running one stale. Every first-page load starts a new generation; a page
// or search result that arrives for an older generation is dropped, and a result is always applied to the
// state as it is when it arrives. Once closed (or destroyed) the controller emits nothing more, whatever
// its handlers were waiting for.
class LiveBloc : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    struct Dependencies {
        std::shared_ptr<GetLiveCategoriesUseCase> categories;
        std::shared_ptr<GetLiveChannelsUseCase> channels;
        std::shared_ptr<StreamHealthChecker> health;
        std::shared_ptr<SearchChannelsUseCase> search;
        std::shared_ptr<ToggleFavoriteUseCase> toggleFavorite;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<ZappingService> zapping; // none: no warm-up
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ParentalControl> parental; // none: nothing locked
    };

    explicit LiveBloc(Dependencies dependencies, QObject* parent = nullptr);
    ~LiveBloc() override;

    void add(LiveEvent event);
    void close();
    bool isClosed() const { return !*alive_; }

    const LiveState& state() const { return state_; }
    bool hasMore() const { return hasMore_; }
    bool isLoadingMore() const { return isLoadingMore_; }

Q_SIGNALS:
    void stateChanged(const LiveState& state);

private:
    QCoro::Task<> run(LiveEvent event);
    QCoro::Task<> onStarted();
    QCoro::Task<> onRefreshed();
    QCoro::Task<> onCategorySelected(LiveCategorySelected e);
    QCoro::Task<> onLoadMore();
    QCoro::Task<> onSearched(QString query, DebouncedLatest::Latest latest);
    QCoro::Task<> onFavoriteToggled(LiveFavoriteToggled e);
    QCoro::Task<> onHealthScanStarted();
    QCoro::Task<> onSortByHealthToggled();
    QCoro::Task<> onLockChanged();

    // Reads the first page of the selected category; false when a newer load overtook it or the
    // controller closed. Throws what the page read throws. Another page of the same catalogue (a chip, a
    // lock) keeps how its refresh stands: a first load still coming stays one, and what the last refresh
    // failed on stays said, until a refresh succeeds.
    QCoro::Task<bool> loadFirstPage(std::optional<HealthMap> given);
    // During a first load: the rows stored so far, shown as they come until a page is full.
    QCoro::Task<> peekStored();
    std::optional<QString> firstFreeCategory() const;
    QSet<QString> pageExclusions() const;
    void emitState(LiveState state);
    // Keeps the success state shown and says in it what the refresh failed on.
    void refreshFailed(std::exception_ptr error);

    Dependencies deps_;
    LiveState state_ = LiveState::initial();
    QList<Channel> accumulated_;
    std::optional<QString> selected_;
    int offset_ = 0;
    bool hasMore_ = true;
    bool isLoadingMore_ = false;
    QList<Category> categories_;
    quint64 generation_ = 0; // first-page loads
    quint64 starts_ = 0;
    // The whole list has not been stored since a first load failed: the next refresh asks for all of it,
    // whatever chip is chosen.
    bool wholeListMissing_ = false;
    bool peeking_ = false;
    // A refresh has succeeded and no page shown since says so: a chip's page read meanwhile must not bring
    // back the first load or the failure that it ended.
    bool refreshSucceeded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DebouncedLatest search_;
};
