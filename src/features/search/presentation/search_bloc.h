#pragma once

#include "core/utils/debounced_latest.h"
#include "features/search/presentation/search_event.h"
#include "features/search/presentation/search_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class ParentalControl;
class AchievementTracker;
class Clock;
class LiveRepository;
class PreferencesStore;
class SeriesRepository;
class VodRepository;

// The controller of the global search: channels, movies and series of the stored catalogue whose name
// holds the query, without the hidden categories and without every parental-locked category (locked or
// not at the moment). Queries wait 300 ms for a quieter moment, and only the latest one counts: a search
// overtaken by a newer query or by SearchCleared never reaches the state.
//
// Every search that succeeds counts once towards the search achievements.
class SearchBloc : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{300};

    struct Dependencies {
        std::shared_ptr<LiveRepository> live;
        std::shared_ptr<SeriesRepository> series;
        std::shared_ptr<VodRepository> vod;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<Clock> clock;                     // none: the system clock
        std::shared_ptr<AchievementTracker> achievements; // none: searches are not counted
        std::shared_ptr<ParentalControl> parental;        // none: nothing locked
    };

    explicit SearchBloc(Dependencies dependencies, QObject* parent = nullptr);
    ~SearchBloc() override;

    void add(SearchEvent event);
    void close();
    bool isClosed() const { return !*alive_; }

    const SearchState& state() const { return state_; }

Q_SIGNALS:
    void stateChanged(const SearchState& state);

private:
    QCoro::Task<> onQuery(QString query, DebouncedLatest::Latest latest);
    void countSearch();
    void emitState(SearchState state);

    Dependencies deps_;
    SearchState state_ = SearchState::idle();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DebouncedLatest debounce_;
};
