#pragma once

#include "core/database/query_stream.h"
#include "features/home/domain/home_repository.h"
#include "features/home/presentation/home_state.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ParentalControl;
class PreferencesStore;
class RecommendationEngine;
class SeriesRepository;
class SubProfileService;
class VodRepository;

// The home dashboard's controller. Each `HomeStarted` starts a run: the demo flag, the categories to leave
// out (hidden ones, and the locked ones while the lock holds), the viewer's preferred categories, then the
// recommendation rows beside two watched reads (movies in progress, watched channels); every new pair of
// results gives a ready state, and so does the arrival of the rows. A new run, a change of the parental lock
// (which starts one) or `close` ends the previous run: its reads stop and its late results are dropped.
// The state stays as it is (loading, the last ready state or error) until the new run's first ready state.
class HomeBloc : public QObject {
    Q_OBJECT
public:
    static constexpr int kContinueWatchingCap = 10;
    static constexpr int kRecentChannelsCap = 10;
    static constexpr int kFeaturedCap = 6;
    static constexpr double kFeaturedMinRating = 7.0;

    // The recommendation rows for (excluded category ids, preferred category ids).
    using RecommendationSource = std::function<QCoro::Task<QList<RecommendationSection>>(QSet<QString>, QStringList)>;

    HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<PreferencesStore> preferences,
             std::shared_ptr<RecommendationEngine> engine, std::shared_ptr<SubProfileService> subProfiles,
             std::shared_ptr<VodRepository> vod, std::shared_ptr<SeriesRepository> series,
             std::shared_ptr<ParentalControl> parental = {}, QObject* parent = nullptr);
    HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<PreferencesStore> preferences,
             RecommendationSource recommendations, std::shared_ptr<SubProfileService> subProfiles,
             std::shared_ptr<VodRepository> vod, std::shared_ptr<SeriesRepository> series,
             std::shared_ptr<ParentalControl> parental = {}, QObject* parent = nullptr);
    ~HomeBloc() override;

    void add(HomeEvent event);
    const HomeState& state() const { return state_; }
    // Ends the current run; later events are ignored.
    void close();

Q_SIGNALS:
    void stateChanged(const HomeState& state);

private:
    QCoro::Task<> onStarted();
    QCoro::Task<> loadRecommendations(quint64 generation, QSet<QString> excluded, QStringList preferred);
    void follow(quint64 generation);
    void publish();
    void fail(std::exception_ptr error);
    void endRun();
    void emitState(HomeState state);

    std::shared_ptr<HomeRepository> repository_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_; // none: nothing locked
    RecommendationSource recommend_;
    std::shared_ptr<SubProfileService> subProfiles_;
    std::shared_ptr<VodRepository> vod_;
    std::shared_ptr<SeriesRepository> series_;

    HomeState state_ = HomeState::loading();
    // The current run's inputs and latest results.
    bool demo_ = false;
    QSet<QString> excluded_;
    std::optional<QList<VodItemData>> movies_;
    std::optional<QList<ChannelData>> channels_;
    QList<RecommendationSection> recommendations_;
    Subscription moviesSubscription_;
    Subscription channelsSubscription_;
    quint64 generation_ = 0;
    bool started_ = false;
    bool closed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
