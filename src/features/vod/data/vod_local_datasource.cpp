/*
 * Reads and changes the stored movies through the catalogue queries of the shared database. Most
 * of the work is passed straight on; toggling a favourite reads the row first, and saving a detail
 * also drops the stored digest of the list.
 */
#include "features/vod/data/vod_local_datasource.h"

#include "core/catalogue/catalogue_digest.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"

VodLocalDatasource::VodLocalDatasource(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<> VodLocalDatasource::toggleFavorite(QString id) {
    // A copy of the shared pointer keeps the database alive across the waits, even if this object
    // goes away.
    auto database = database_;
    const std::optional<VodItemData> row = co_await database->catalogue().getVodItemById(id);
    // The new value is the opposite of the one just read, so true becomes false. An unknown id
    // writes nothing.
    if (row) co_await database->catalogue().toggleVodFavorite(id, !row->isFavorite);
}

QCoro::Task<QList<VodItemData>> VodLocalDatasource::search(QString query, QSet<QString> excluded) {
    return database_->catalogue().searchVodItems(std::move(query), std::move(excluded));
}

QCoro::Task<> VodLocalDatasource::updateVodDetail(QString id, VodItem item) {
    co_await database_->catalogue().updateVodDetail(std::move(id), item.coverUrl, item.durationSecs, item.plot,
                                                    item.rating, item.releaseYear);
    // The row no longer holds what the last list answer said: the next refresh writes its values again
    // even when the answer is the same.
    auto forget = database_->transaction([](DatabaseConnection& c) { catalogue_digest::forget(c, "vod_items"); });
    // Runs after the update has finished; if that throws, the digest is left alone.
    co_await forget;
}

QCoro::Task<std::optional<qint64>> VodLocalDatasource::getLastPosition(QString id) {
    auto database = database_;
    const std::optional<VodItemData> row = co_await database->catalogue().getVodItemById(std::move(id));
    if (!row) co_return std::nullopt;
    co_return row->lastPosition;
}

QCoro::Task<> VodLocalDatasource::clearLastPositions() {
    auto database = database_;
    co_await database->catalogue().clearVodHistory();
}
