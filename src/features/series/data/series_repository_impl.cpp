#include "features/series/data/series_repository_impl.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/demo_check.h"
#include "core/catalogue/catalogue_rows.h"
#include "core/catalogue/catalogue_write.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/demo/demo_history.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_remote_datasource.h"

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

Episode fromModel(const EpisodeModel& m, QString address) {
    Episode e;
    e.id = m.id;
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

SeriesRepositoryImpl::SeriesRepositoryImpl(std::shared_ptr<SeriesRemoteDatasource> remote,
                                           std::shared_ptr<SeriesLocalDatasource> local,
                                           std::shared_ptr<AppDatabase> database,
                                           std::shared_ptr<PreferencesStore> preferences)
    : remote_(std::move(remote)),
      local_(std::move(local)),
      database_(database),
      preferences_(std::move(preferences)),
      demo_(std::make_shared<DemoCheck>(std::move(database), preferences_)),
      progress_(std::make_shared<RefreshProgress>()) {}

QCoro::Task<QList<Category>> SeriesRepositoryImpl::getCategories() {
    auto remote = remote_;
    return category_name_cache::fetch(
        demo_, [remote] { return remote->getCategories(); }, DemoData::seriesCategories(), preferences_,
        category_name_cache::kSeriesKey);
}

// The page size is 50 whatever `limit` says.
QCoro::Task<QList<Series>> SeriesRepositoryImpl::getSeriesPaginated(std::optional<QString> categoryId, int limit,
                                                                    int offset, QSet<QString> excluded) {
    Q_UNUSED(limit);
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return DemoFavorites(preferences_).applied(DemoData::seriesPage(categoryId, offset, excluded));
    auto database = database_;
    const QList<SeriesItemData> rows =
        co_await database->catalogue().getSeriesItemsPaginated(std::move(categoryId), offset, std::move(excluded));
    co_return seriesFromRows(rows);
}

// An Xtream answer the same as the last one written writes nothing; any other is read on a pool thread
// and written in chunks whose rows are made on the database worker.
QCoro::Task<> SeriesRepositoryImpl::refreshSeries(std::optional<QString> categoryId) {
    // Started before the first await: a screen that follows it never sees the last refresh's figures.
    auto progress = progress_;
    progress->start();
    if (const bool demo = co_await demo_->isDemo(); demo) co_return;
    auto remote = remote_;
    auto database = database_;
    std::optional<xtream_catalogue::FreshList> fresh = co_await remote->xtreamList(categoryId, progress);
    QList<SeriesModel> models;
    catalogue_digest::Stamp stamp;
    if (fresh) {
        // Named tasks: GCC 12 destroys a temporary inside a co_await expression twice.
        auto lookup = catalogue_digest::isStored(database, "series_items", fresh->stamp.profileId, fresh->stamp.digest);
        if (const bool same = co_await lookup; same) co_return;
        stamp = fresh->stamp;
        auto reading = SeriesRemoteDatasource::readXtreamList(std::move(fresh->body));
        models = co_await reading;
        refuseOversizedAnswer(QStringLiteral("[SERIES]"), QStringLiteral("séries"), models.size(), entryCeiling_);
    } else {
        // The other kinds' clients hand over records, not bytes: the same records again write nothing.
        models = co_await remote->getSeries(categoryId);
        refuseOversizedAnswer(QStringLiteral("[SERIES]"), QStringLiteral("séries"), models.size(), entryCeiling_);
        auto stamping = remote->recordsStamp(std::move(categoryId), models);
        stamp = co_await stamping;
        auto lookup = catalogue_digest::isStored(database, "series_items", stamp.profileId, stamp.digest);
        if (const bool same = co_await lookup; same) co_return;
    }
    auto writing =
        catalogue_write::inChunks(database, "series_items", std::move(models), &rowFor, stamp, kWriteChunk, progress);
    co_await writing;
}

QCoro::Task<std::pair<Series, EpisodeMap>> SeriesRepositoryImpl::getSeriesDetail(QString id) {
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return std::pair<Series, EpisodeMap>(DemoFavorites(preferences_).applied(DemoData::series(id)),
                                                DemoData::episodesForSeries(id));
    auto remote = remote_;
    const auto [model, seasons] = co_await remote->getSeriesDetail(id);
    const SeriesRemoteDatasource::EpisodeUrlBuilder address = co_await remote->episodeUrlBuilder();
    EpisodeMap out;
    out.reserve(seasons.size());
    for (const SeasonModels& season : seasons) {
        SeasonEpisodes built{season.season, {}};
        built.episodes.reserve(season.episodes.size());
        for (const EpisodeModel& e : season.episodes)
            built.episodes.append(fromModel(e, address(e.id, e.containerExtension)));
        out.append(std::move(built));
    }
    co_return std::pair<Series, EpisodeMap>(fromModel(model), std::move(out));
}

QCoro::Task<QList<Series>> SeriesRepositoryImpl::search(QString query, QSet<QString> excluded) {
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return DemoFavorites(preferences_).applied(DemoData::searchSeries(query, excluded));
    auto local = local_;
    const QList<SeriesItemData> rows = co_await local->search(std::move(query), std::move(excluded));
    co_return seriesFromRows(rows);
}

QCoro::Task<> SeriesRepositoryImpl::toggleFavorite(QString id) {
    if (const bool demo = co_await demo_->isDemo(); demo) {
        DemoFavorites(preferences_).toggleSeries(id);
        co_return;
    }
    auto local = local_;
    co_await local->toggleFavorite(std::move(id));
}

QCoro::Task<> SeriesRepositoryImpl::markWatched(QString id) {
    auto database = database_;
    auto preferences = preferences_;
    if (preferences) {
        if (const bool demo = co_await demo_->isDemo(); demo) {
            DemoHistory(std::move(preferences)).markSeriesWatched(id, QDateTime::currentDateTime());
            co_return;
        }
    }
    co_await database->catalogue().markSeriesWatched(std::move(id));
}
