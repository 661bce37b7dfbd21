#pragma once

#include "core/database/query_stream.h"
#include "features/favorites/domain/favorites_repository.h"
#include "features/favorites/presentation/favorites_event.h"
#include "features/favorites/presentation/favorites_state.h"

#include <QObject>
#include <QSet>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ParentalControl;
class PreferencesStore;

// The controller of the favourites screen: the favourite channels, movies and series as the database's
// watches deliver them (nothing until all three have delivered, then the latest of each), and the titles
// rated with the thumbs, read from the preferences and resolved against the catalogue. Demo mode keeps its
// catalogue apart from the database: there the lists are the demo catalogue's favourites, as its screens
// show them (the shell's demo banner says the mode).
//
// While parental control is locked, the lists and the rated titles leave out the locked categories; each
// change of the lock watches again with the new exclusion and reads the ratings again. A watch that fails
// before the first lists arrived gives the error state (FavoritesStarted watches again); a later failure
// leaves the last lists on screen and is logged.
class FavoritesBloc : public QObject {
    Q_OBJECT
public:
    FavoritesBloc(std::shared_ptr<FavoritesRepository> repository, std::shared_ptr<PreferencesStore> preferences,
                  std::shared_ptr<ParentalControl> parental = {}, QObject* parent = nullptr);
    ~FavoritesBloc() override;

    void add(FavoritesEvent event);
    void close();
    bool isClosed() const { return !*alive_; }

    const FavoritesState& state() const { return state_; }

Q_SIGNALS:
    void stateChanged(const FavoritesState& state);

private:
    struct Latest {
        std::optional<QList<ChannelData>> channels;
        std::optional<QList<VodItemData>> vodItems;
        std::optional<QList<SeriesItemData>> series;
        std::optional<bool> demo;
    };

    void start();
    void watch();
    void combine();
    void onWatchError(std::exception_ptr error);
    QCoro::Task<std::optional<QList<RatedContent>>> readRatings();
    QCoro::Task<> loadStartRatings();
    QCoro::Task<> refreshRatings();
    QSet<QString> excluded() const;
    void emitState(FavoritesState state);

    std::shared_ptr<FavoritesRepository> repository_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_; // none: nothing locked
    FavoritesState state_ = FavoritesState::loading();
    QList<RatedContent> startRatings_;
    Latest latest_;
    Subscription channels_, vodItems_, series_;
    quint64 watchGeneration_ = 0;
    quint64 ratingsGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
