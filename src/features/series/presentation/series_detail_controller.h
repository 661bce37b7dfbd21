#pragma once

#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"
#include "features/catalogue/presentation/catalogue_detail_binding.h"
#include "features/catalogue/presentation/catalogue_detail_controller.h"
#include "features/series/presentation/episode_list_model.h"
#include "features/series/presentation/season_list_model.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class PlaybackState;
class SeriesRepository;

// What the series page shows of the series; a figure the provider did not give is empty.
struct SeriesDetailItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl CONSTANT FINAL)
    Q_PROPERTY(QString year MEMBER year CONSTANT FINAL)
    Q_PROPERTY(QString rating MEMBER rating CONSTANT FINAL)
    Q_PROPERTY(QString genre MEMBER genre CONSTANT FINAL)
    Q_PROPERTY(QString plot MEMBER plot CONSTANT FINAL)
public:
    QString id;
    QString name;
    QString coverUrl;
    QString year;
    QString rating;
    QString genre;
    QString plot;
    bool operator==(const SeriesDetailItem&) const = default;
};

struct SeriesDetailDependencies {
    std::shared_ptr<SeriesDetailBloc> bloc;
    CatalogueDetailController::InfoLookup showInfo;
    // Sets the series' last-watched time; not awaited.
    std::function<void(const QString&)> markWatched;
    CatalogueDetailController::Push push;
    // What the player plays: the episodes it moves on to while this page waits under it.
    std::shared_ptr<PlaybackState> playback;
};

// What the series page shows besides what every title's page does: the series, its seasons in numeric
// order with their episodes, and the opening of an episode with its season as the play list.
class SeriesDetailController : public CatalogueDetailController,
                               public CatalogueDetailBinding<SeriesDetailBloc, SeriesDetailDependencies> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString seriesId READ seriesId WRITE setSeriesId NOTIFY seriesIdChanged FINAL)
    Q_PROPERTY(SeriesDetailItem item READ item NOTIFY changed FINAL)
    Q_PROPERTY(SeasonListModel* seasons READ seasons CONSTANT FINAL)
    // The season whose episodes `episodes` holds; the page sets it from its selected tab.
    Q_PROPERTY(qint64 shownSeason READ shownSeason WRITE setShownSeason NOTIFY shownSeasonChanged FINAL)
    Q_PROPERTY(EpisodeListModel* episodes READ episodes CONSTANT FINAL)
    // Tabs of the season bar: one per season, at least one.
    Q_PROPERTY(int tabCount READ tabCount NOTIFY changed FINAL)
    Q_PROPERTY(int initialSeasonIndex READ initialSeasonIndex NOTIFY changed FINAL)
public:
    // The `markWatched` the app gives: the series' row, or the demo history while the demo profile is active.
    static std::function<void(const QString&)> watchedMarker(std::shared_ptr<SeriesRepository> repository);

    explicit SeriesDetailController(QObject* parent = nullptr);
    ~SeriesDetailController() override;

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies);
    LoadStatus::Value status() const override { return blocStatus(); }
    QString message() const override { return blocMessage(); }

    QString seriesId() const { return seriesId_; }
    void setSeriesId(const QString& id);
    SeriesDetailItem item() const;
    SeasonListModel* seasons() { return &seasons_; }
    qint64 shownSeason() const { return shownSeason_; }
    void setShownSeason(qint64 season);
    EpisodeListModel* episodes() { return &episodeRows_; }
    int tabCount() const;
    int initialSeasonIndex() const;

    // Opens the row `index` of `season` with that season as the play list.
    Q_INVOKABLE void openEpisode(qint64 season, int index);

Q_SIGNALS:
    void seriesIdChanged();
    void shownSeasonChanged();
    // Other season numbers than before (another series, or its episodes changed): the page opens its
    // tabs on `initialSeasonIndex` again.
    void seasonsReplaced();
    // The player showed the episode of row `row` of the shown season (it may have moved on by itself):
    // the page's focus, when it comes back, is on that row.
    void episodePlayed(int row);

protected:
    void start() override { askBloc(this, seriesId_); }
    void push(const QString& location, const QVariant& extra) override { pushWith(location, extra); }
    void wire() override;

private:
    friend class CatalogueDetailBinding;
    void onState(const SeriesDetailState& state);
    void showEpisodes();
    void onPlayed();

    QString seriesId_;
    std::optional<Series> series_;
    EpisodeMap episodes_;
    SeasonListModel seasons_;
    qint64 shownSeason_ = 0;
    EpisodeListModel episodeRows_;
};

template <>
SeriesDetailController::Dependencies wiredDependencies<SeriesDetailController>();
