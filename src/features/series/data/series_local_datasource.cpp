/*
 * Runs the series operations that need only the database: flipping a favourite and searching by
 * name.
 */
#include "features/series/data/series_local_datasource.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"

SeriesLocalDatasource::SeriesLocalDatasource(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<> SeriesLocalDatasource::toggleFavorite(QString id) {
    // This copy keeps the database alive while the coroutine is suspended, even if the datasource
    // is destroyed meanwhile.
    auto database = database_;
    const std::optional<SeriesItemData> row = co_await database->catalogue().getSeriesItemById(id);
    if (row) co_await database->catalogue().toggleSeriesFavorite(id, !row->isFavorite);
}

QCoro::Task<QList<SeriesItemData>> SeriesLocalDatasource::search(QString query, QSet<QString> excluded) {
    return database_->catalogue().searchSeriesItems(std::move(query), std::move(excluded));
}
