/*
 * Joins the provider, the database and the demo data behind the series repository. A refresh turns
 * changed provider records into stored rows; a detail turns them straight into domain objects,
 * with a playable address for each episode, and stores nothing here. Paging comes from
 * CatalogueRepositoryBase, which is instantiated here for series. A detail and a watched mark
 * first check for demo mode, which is answered without the provider or the database.
 */
#include "features/series/data/series_repository_impl.h"

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/demo_check.h"
#include "core/catalogue/catalogue_write.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/demo/demo_history.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_remote_datasource.h"
#include "features/catalogue/data/catalogue_repository_base_impl.h"

namespace {

Series fromModel(const SeriesModel& m) {
    Series s;
    s.id = QString::number(m.seriesId);
    s.name = m.name;
    s.coverUrl = m.cover;
    s.categoryId = m.categoryId;
    s.rating = m.rating;
    s.plot = m.plot;
    s.director = m.director;
    s.cast = m.cast;
    s.genre = m.genre;
    s.releaseYear = catalogue_value::parseYear(m.releaseDate);
    return s;
}

// The address comes from the caller because the record has only the id and extension; building a
// URL also needs the active profile or its provider.
Episode fromModel(const EpisodeModel& m, QString address) {
    Episode e;
    e.id = m.id;
    // Episode 7 without a title is shown as "Épisode 7".
    e.title = m.title.isEmpty() ? QStringLiteral("Épisode ") + QString::number(m.episodeNum) : m.title;
    e.season = m.season;
    e.episodeNum = m.episodeNum;
    e.streamUrl = std::move(address);
    if (m.info) {
        e.coverUrl = m.info->movieImage;
        e.plot = m.info->plot;
        e.rating = m.info->rating;
        e.durationSecs = m.info->durationSecs;
        e.releaseDate = m.info->releaseDate;
    }
    return e;
}

// Sets only the columns a list needs: cast, director and genre are left out and reach the screen
// through a detail. It is run on the database worker, so it must depend on nothing but its
// argument.
SeriesItemsCompanion rowFor(const SeriesModel& m) {
    SeriesItemsCompanion row;
    row.id = QString::number(m.seriesId);
    row.name = m.name;
    row.coverUrl = m.cover;
    row.categoryId = m.categoryId;
    row.rating = m.rating;
    row.plot = m.plot;
    row.releaseYear = catalogue_value::parseYear(m.releaseDate);
    return row;
}

} // namespace

// The template's member definitions come from the _impl header included above; instantiating them
// here lets other sources include only the declarations.
template class CatalogueRepositoryBase<SeriesCatalogueKind>;

SeriesRepositoryImpl::SeriesRepositoryImpl(std::shared_ptr<SeriesRemoteDatasource> remote,
                                           std::shared_ptr<SeriesLocalDatasource> local,
                                           std::shared_ptr<AppDatabase> database,
                                           std::shared_ptr<PreferencesStore> preferences)
    : CatalogueRepositoryBase(std::move(remote), std::move(local), std::move(database), std::move(preferences),
                              kMaxSeriesEntries) {}

QCoro::Task<QList<Series>> SeriesRepositoryImpl::getSeriesPaginated(std::optional<QString> categoryId, int limit,
                                                                    int offset, QSet<QString> excluded) {
    // The caller's limit has no effect; the stored query sets the page size.
    Q_UNUSED(limit);
    return page(std::move(categoryId), offset, std::move(excluded));
}

QCoro::Task<> SeriesRepositoryImpl::refreshSeries(std::optional<QString> categoryId) {
    return refreshes_.run(std::move(categoryId), [this](std::optional<QString> asked) { return refreshNow(asked); });
}

// The rows are written in chunks whose rows are made on the database worker.
QCoro::Task<> SeriesRepositoryImpl::refreshNow(std::optional<QString> categoryId) {
    // Copied before the first suspension, so the writing after it needs no member that could be
    // gone by then.
    auto progress = progress_;
    auto database = database_;
    auto reading = changedRecords(std::move(categoryId));
    std::optional<FreshRecords> fresh = co_await reading;
    // No result means there is nothing to write, so the stored rows stay as they are.
    if (!fresh) co_return;
    auto writing = catalogue_write::inChunks(database, "series_items", std::move(fresh->models), &rowFor, fresh->stamp,
                                             kWriteChunk, progress);
    co_await writing;
}

QCoro::Task<std::pair<Series, EpisodeMap>> SeriesRepositoryImpl::getSeriesDetail(QString id) {
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return std::pair<Series, EpisodeMap>(DemoFavorites(preferences_).applied(DemoData::series(id)),
                                                DemoData::episodesForSeries(id));
    // Held locally so that the datasource outlives both awaits below.
    auto remote = remote_;
    const auto [model, seasons] = co_await remote->getSeriesDetail(id);
    // Fetched once, so the loop below builds addresses without suspending. For 200 episodes the
    // profile is read twice, here and for the detail; buildEpisodeUrl in the loop would read it
    // 200 times more.
    const SeriesRemoteDatasource::EpisodeUrlBuilder address = co_await remote->episodeUrlBuilder();
    EpisodeMap out;
    out.reserve(seasons.size());
    // Seasons and episodes are appended in the order received, which is the order of the
    // provider's answer; nothing is sorted here.
    for (const SeasonModels& season : seasons) {
        SeasonEpisodes built{season.season, {}};
        built.episodes.reserve(season.episodes.size());
        for (const EpisodeModel& e : season.episodes)
            built.episodes.append(fromModel(e, address(e.id, e.containerExtension)));
        out.append(std::move(built));
    }
    co_return std::pair<Series, EpisodeMap>(fromModel(model), std::move(out));
}

QCoro::Task<> SeriesRepositoryImpl::markWatched(QString id) {
    auto database = database_;
    auto preferences = preferences_;
    // The demo history is written to the preferences, so without a store the mark goes to the
    // database and demo mode isn't checked.
    if (preferences) {
        if (const bool demo = co_await demo_->isDemo(); demo) {
            DemoHistory(std::move(preferences)).markSeriesWatched(id, QDateTime::currentDateTime());
            co_return;
        }
    }
    co_await database->catalogue().markSeriesWatched(std::move(id));
}
