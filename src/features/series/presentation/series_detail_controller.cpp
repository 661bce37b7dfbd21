/*
 * Turns the detail bloc's states into what the series page reads: the item, the season tabs and
 * the rows of the shown season. setDependencies connects the player and starts the load; later id
 * changes start it again. The last series and episodes received are kept, so a loading or error
 * state leaves them in place, and a change of season rebuilds the rows from them without a new
 * request.
 */
#include "features/series/presentation/series_detail_controller.h"

#include "core/errors/error_zone.h"
#include "core/state/playback_state.h"
#include "features/catalogue/presentation/detail_rules.h"
#include "features/series/domain/series_repository.h"

#include <QPointer>

class SeriesDetailTasks {
public:
    // The parameters are taken by value and live in the coroutine, so the mark does not depend on
    // the page that started it.
    static QCoro::Task<> markWatched(std::shared_ptr<SeriesRepository> repository, QString id) {
        try {
            co_await repository->markWatched(std::move(id));
        } catch (...) {
            // The mark only orders the recently watched; opening the episode never depends on it.
        }
    }
};

std::function<void(const QString&)>
SeriesDetailController::watchedMarker(std::shared_ptr<SeriesRepository> repository) {
    return [repository = std::move(repository)](const QString& id) {
        launchGuarded(SeriesDetailTasks::markWatched(repository, id));
    };
}

SeriesDetailController::SeriesDetailController(QObject* parent) : CatalogueDetailController(parent) {}

SeriesDetailController::~SeriesDetailController() = default;

void SeriesDetailController::wire() { setDependencies(wiredDependencies<SeriesDetailController>()); }

void SeriesDetailController::setDependencies(Dependencies dependencies) {
    // Without this, a replaced player that lives on elsewhere would still call onPlayed.
    if (services_.playback) disconnect(services_.playback.get(), nullptr, this, nullptr);
    services_ = std::move(dependencies);
    if (services_.playback)
        connect(services_.playback.get(), &PlaybackState::changed, this, &SeriesDetailController::onPlayed);
    // From here on setSeriesId starts the load itself; before, it only stores the id, as the
    // dependencies may not be there yet.
    complete_ = true;
    start();
}

void SeriesDetailController::setSeriesId(const QString& id) {
    if (id == seriesId_) return;
    seriesId_ = id;
    Q_EMIT seriesIdChanged();
    if (complete_) start();
}

void SeriesDetailController::onState(const SeriesDetailState& state) {
    // A success with an equal series renews only the episodes, so the lookup by name is not
    // repeated.
    if (state.kind() == SeriesDetailState::Kind::success && state.series() != series_) {
        series_ = state.series();
        episodes_ = state.episodes();
        lookUpTmdb(services_.showInfo, series_->name);
    } else if (state.kind() == SeriesDetailState::Kind::success) {
        episodes_ = state.episodes();
    }
    if (state.kind() == SeriesDetailState::Kind::success) {
        const bool replaced = seasons_.setSeasons(DetailRules::sortedSeasons(episodes_));
        // Runs even when the season numbers are the same, since the episodes under them may
        // differ. It also comes before seasonsReplaced, whose listeners then find the new rows.
        showEpisodes();
        if (replaced) Q_EMIT seasonsReplaced();
    }
    Q_EMIT changed();
}

SeriesDetailItem SeriesDetailController::item() const {
    if (!series_) return {};
    const Series& s = *series_;
    // A value that is not set becomes an empty string; a rating of 8 reads "8.0".
    return {s.id,
            s.name,
            s.coverUrl.value_or(QString()),
            s.releaseYear ? QString::number(*s.releaseYear) : QString(),
            s.rating ? QString::number(*s.rating, 'f', 1) : QString(),
            s.genre.value_or(QString()),
            s.plot.value_or(QString())};
}

void SeriesDetailController::setShownSeason(qint64 season) {
    if (shownSeason_ == season) return;
    shownSeason_ = season;
    showEpisodes();
    Q_EMIT shownSeasonChanged();
}

int SeriesDetailController::tabCount() const {
    return std::max<int>(1, int(DetailRules::sortedSeasons(episodes_).size()));
}

int SeriesDetailController::initialSeasonIndex() const {
    return DetailRules::initialSeasonIndex(DetailRules::sortedSeasons(episodes_));
}

void SeriesDetailController::showEpisodes() {
    QList<EpisodeRow> rows;
    for (const Episode& episode : DetailRules::episodesOf(episodes_, shownSeason_)) {
        // Minutes are rounded down: 2,690 seconds give "44min" and 59 give "0min", while a
        // missing, zero or negative duration gives no text.
        rows << EpisodeRow{episode.id,
                           QString::number(episode.episodeNum) + QStringLiteral(". ") +
                               DetailRules::shownEpisodeTitle(series_ ? series_->name : QString(), episode),
                           episode.durationSecs && *episode.durationSecs > 0
                               ? QString::number(*episode.durationSecs / 60) + QStringLiteral("min")
                               : QString(),
                           episode.coverUrl.value_or(QString())};
    }
    episodeRows_.setRows(std::move(rows));
}

void SeriesDetailController::openEpisode(qint64 season, int index) {
    if (!series_) return;
    const QList<Episode> list = DetailRules::episodesOf(episodes_, season);
    // The episodes may have changed since the page took its index, so it is checked against the
    // current list.
    if (index < 0 || index >= list.size()) return;
    if (services_.markWatched) services_.markWatched(series_->id);
    push(QStringLiteral("/player"), DetailRules::episodeArgs(*series_, list, list[index]).toVariant());
}

void SeriesDetailController::onPlayed() {
    const auto& args = services_.playback->currentArgs();
    if (!args || !args->episodeId) return;
    const QList<Episode> shown = DetailRules::episodesOf(episodes_, shownSeason_);
    // A position in this list is also the row in episodeRows_, because showEpisodes builds the
    // rows from the same call in the same order. An episode outside the shown season sends no
    // signal.
    for (qsizetype row = 0; row < shown.size(); ++row)
        if (shown[row].id == *args->episodeId) Q_EMIT episodePlayed(int(row));
}
