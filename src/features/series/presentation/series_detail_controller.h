#pragma once

#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"
#include "core/tmdb/tmdb_content_info.h"
#include "features/catalogue/presentation/cast_list_model.h"
#include "features/series/presentation/episode_list_model.h"
#include "features/series/presentation/season_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class PlaybackState;
class SeriesDetailBloc;
class SeriesDetailState;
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

// What the series page shows: the series, its seasons in numeric order with their episodes, its TMDB score
// and cast, and the opening of an episode with its season as the play list. The TMDB answer is dropped
// when the page has gone or shows another series.
class SeriesDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString seriesId READ seriesId WRITE setSeriesId NOTIFY seriesIdChanged FINAL)
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(SeriesDetailItem item READ item NOTIFY changed FINAL)
    Q_PROPERTY(SeasonListModel* seasons READ seasons CONSTANT FINAL)
    // The season whose episodes `episodes` holds; the page sets it from its selected tab.
    Q_PROPERTY(qint64 shownSeason READ shownSeason WRITE setShownSeason NOTIFY shownSeasonChanged FINAL)
    Q_PROPERTY(EpisodeListModel* episodes READ episodes CONSTANT FINAL)
    // Tabs of the season bar: one per season, at least one.
    Q_PROPERTY(int tabCount READ tabCount NOTIFY changed FINAL)
    Q_PROPERTY(int initialSeasonIndex READ initialSeasonIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString tmdbScore READ tmdbScore NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(QString tmdbVotes READ tmdbVotes NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(CastListModel* cast READ cast CONSTANT FINAL)
    Q_PROPERTY(bool showsTmdbCredit READ showsTmdbCredit NOTIFY tmdbChanged FINAL)
public:
    struct Dependencies {
        std::shared_ptr<SeriesDetailBloc> bloc;
        std::function<QCoro::Task<std::optional<TmdbContentInfo>>(QString)> showInfo;
        // Sets the series' last-watched time; not awaited.
        std::function<void(const QString&)> markWatched;
        std::function<void(const QString&, const QVariant&)> push;
        // What the player plays: the episodes it moves on to while this page waits under it.
        std::shared_ptr<PlaybackState> playback;
    };

    // The `markWatched` the app gives: the series' row, or the demo history while the demo profile is active.
    static std::function<void(const QString&)> watchedMarker(std::shared_ptr<SeriesRepository> repository);

    explicit SeriesDetailController(QObject* parent = nullptr);
    ~SeriesDetailController() override;

    void setDependencies(Dependencies dependencies);

    QString seriesId() const { return seriesId_; }
    void setSeriesId(const QString& id);
    LoadStatus::Value status() const;
    QString message() const;
    SeriesDetailItem item() const;
    SeasonListModel* seasons() { return &seasons_; }
    qint64 shownSeason() const { return shownSeason_; }
    void setShownSeason(qint64 season);
    EpisodeListModel* episodes() { return &episodeRows_; }
    int tabCount() const;
    int initialSeasonIndex() const;
    QString tmdbScore() const;
    QString tmdbVotes() const;
    bool showsTmdbCredit() const;
    CastListModel* cast() { return &cast_; }

    Q_INVOKABLE void retry();
    // Opens the row `index` of `season` with that season as the play list.
    Q_INVOKABLE void openEpisode(qint64 season, int index);
    Q_INVOKABLE void openActor(qint64 id, const QString& name);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void seriesIdChanged();
    void changed();
    void tmdbChanged();
    void shownSeasonChanged();
    // Other season numbers than before (another series, or its episodes changed): the page opens its
    // tabs on `initialSeasonIndex` again.
    void seasonsReplaced();
    // The player showed the episode of row `row` of the shown season (it may have moved on by itself):
    // the page's focus, when it comes back, is on that row.
    void episodePlayed(int row);

private:
    friend class SeriesDetailTasks;
    void start();
    void onState(const SeriesDetailState& state);
    void showEpisodes();
    void onPlayed();

    Dependencies services_;
    QString seriesId_;
    std::optional<Series> series_;
    EpisodeMap episodes_;
    SeasonListModel seasons_;
    qint64 shownSeason_ = 0;
    EpisodeListModel episodeRows_;
    std::optional<TmdbContentInfo> tmdb_;
    CastListModel cast_;
    bool complete_ = false;
    bool connected_ = false;
    int generation_ = 0;
};

template <>
SeriesDetailController::Dependencies wiredDependencies<SeriesDetailController>();
