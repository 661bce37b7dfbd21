/*
 * Keeps the stored movie catalogue in step with the provider and assembles a single movie's
 * detail. A refresh reads the changed records, turns each into a row and writes the rows in
 * chunks, reporting through the shared progress object. A detail merges the provider's answer with
 * the favourite flag and position held in the database, then writes its details back. Full
 * addresses exist only in memory: rows pass through rowFor, which strips the credentials.
 */
#include "features/vod/data/vod_repository_impl.h"

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/catalogue_write.h"
#include "core/catalogue/refresh_progress.h"
#include "core/catalogue/demo_check.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/providers/stream_url_builder.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_remote_datasource.h"
#include "features/catalogue/data/catalogue_repository_base_impl.h"

namespace {

// Builds the item returned to the caller, with the address as given, credentials included. Plot,
// director, year and the stored state are left for getVodDetail to fill in.
VodItem fromModel(const VodItemModel& model, QString address) {
    VodItem item;
    item.id = QString::number(model.streamId);
    item.name = model.name;
    item.streamUrl = std::move(address);
    item.coverUrl = model.streamIcon;
    item.categoryId = model.categoryId;
    item.containerExtension = model.containerExtension;
    item.rating = model.rating;
    return item;
}

// The only place here where rows are made, so both refresh paths strip the address in the same
// way.
VodItemsCompanion rowFor(const VodItemModel& model, const QString& address) {
    VodItemsCompanion row;
    row.id = QString::number(model.streamId);
    row.name = model.name;
    row.streamUrl = StreamUrlBuilder::stripCredentials(address);
    row.coverUrl = model.streamIcon;
    row.categoryId = model.categoryId;
    row.containerExtension = model.containerExtension;
    row.rating = model.rating;
    return row;
}

} // namespace

// Instantiates the shared repository code for movies, from the definitions in the included
// implementation header.
template class CatalogueRepositoryBase<VodCatalogueKind>;

VodRepositoryImpl::VodRepositoryImpl(std::shared_ptr<VodRemoteDatasource> remote,
                                     std::shared_ptr<VodLocalDatasource> local, std::shared_ptr<AppDatabase> database,
                                     std::shared_ptr<PreferencesStore> preferences)
    : CatalogueRepositoryBase(std::move(remote), std::move(local), std::move(database), std::move(preferences),
                              kMaxMovieEntries) {}

QCoro::Task<QList<VodItem>> VodRepositoryImpl::getVodItemsPaginated(std::optional<QString> categoryId, int limit,
                                                                    int offset, QSet<QString> excluded) {
    Q_UNUSED(limit);
    return page(std::move(categoryId), offset, std::move(excluded));
}

QCoro::Task<> VodRepositoryImpl::refreshVodItems(std::optional<QString> categoryId) {
    // Going through refreshes_ is what lets calls share a running refresh; calling refreshNow
    // directly would bypass that.
    return refreshes_.run(std::move(categoryId), [this](std::optional<QString> asked) { return refreshNow(asked); });
}

// An Xtream answer the same as the last one written writes nothing; any other is read on a pool thread.
// The rows are written in chunks whose rows are made on the database worker; other kinds build their
// addresses through their client, here, before the chunks.
QCoro::Task<> VodRepositoryImpl::refreshNow(std::optional<QString> categoryId) {
    // The local copies live in the coroutine's frame, so the code after each suspension uses them
    // and not the members.
    auto progress = progress_;
    auto remote = remote_;
    auto database = database_;
    auto reading = changedRecords(std::move(categoryId));
    std::optional<FreshRecords> fresh = co_await reading;
    // No records means an unchanged answer, so no addresses are built and no rows are rewritten.
    if (!fresh) co_return;
    QList<VodItemModel> models = std::move(fresh->models);
    const catalogue_digest::Stamp stamp = fresh->stamp;
    const std::optional<QString> prefix = co_await remote->buildBaseStreamUrl();
    if (prefix) {
        // The prefix is captured by value because the rows are made later, on another thread. For
        // movie 42 with "mkv" the lambda adds "/42.mkv" to it.
        auto rowOf = [prefix = *prefix](const VodItemModel& m) {
            return rowFor(m, prefix + QLatin1Char('/') + QString::number(m.streamId) + QLatin1Char('.') +
                                 m.containerExtension);
        };
        auto writing =
            catalogue_write::inChunks(database, "vod_items", std::move(models), rowOf, stamp, kWriteChunk, progress);
        co_await writing;
        co_return;
    }
    // All addresses are built before the first chunk is handed over, so a failure while building
    // one leaves this method without having written a row.
    QList<VodItemsCompanion> rows;
    rows.reserve(models.size());
    for (const VodItemModel& m : models) {
        const QString address = co_await remote->buildStreamUrl(m.streamId, m.containerExtension);
        rows.append(rowFor(m, address));
    }
    // These rows are already finished, so the conversion that inChunks asks for returns them as
    // they are.
    auto same = [](const VodItemsCompanion& row) { return row; };
    auto writing =
        catalogue_write::inChunks(database, "vod_items", std::move(rows), same, stamp, kWriteChunk, progress);
    co_await writing;
}

QCoro::Task<VodItem> VodRepositoryImpl::getVodDetail(QString id) {
    // The demo answers before the provider or the database is touched.
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return DemoFavorites(preferences_).applied(DemoData::vodItem(id));
    auto remote = remote_;
    auto local = local_;
    auto database = database_;
    const auto [info, movie] = co_await remote->getVodDetail(id);
    // The address uses the id and extension from the provider's answer, not the id that was asked
    // for.
    QString address = co_await remote->buildStreamUrl(movie.streamId, movie.containerExtension);
    VodItem item = fromModel(movie, std::move(address));
    // The information part wins for cover and rating; the movie part fills in only where it has
    // none.
    item.coverUrl = info.movieImage ? info.movieImage : movie.streamIcon;
    item.rating = info.rating ? info.rating : movie.rating;
    item.plot = info.plot;
    item.director = info.director;
    item.cast = info.cast;
    item.genre = info.genre;
    item.releaseYear = catalogue_value::parseYear(info.releaseDate);
    item.durationSecs = info.durationSecs;
    // The flag and position belong to the user and come from the stored row, not the provider.
    // Without a row the movie is no favourite and starts at 0.
    const std::optional<VodItemData> stored = co_await database->catalogue().getVodItemById(id);
    item.isFavorite = stored && stored->isFavorite;
    item.lastPosition = stored ? stored->lastPosition : 0;
    // The row is addressed by the id asked for, which is also the one used to read the stored
    // state above.
    co_await local->updateVodDetail(id, item);
    co_return item;
}

QCoro::Task<std::optional<qint64>> VodRepositoryImpl::getLastPosition(QString id) {
    return local_->getLastPosition(std::move(id));
}

QCoro::Task<> VodRepositoryImpl::clearLastPositions() { return local_->clearLastPositions(); }
