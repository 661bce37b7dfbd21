#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Clock;
class DatabaseExecutor;
class PageKeys;

// The movies and series (the `vod_items` and `series_items` tables): their pages and searches, details,
// favourites, positions and viewings.
class CatalogueQueries {
public:
    CatalogueQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock, PageKeys& pageKeys);

    // ---- movies ----
    QueryStream<QList<VodItemData>> watchVodItems();
    QCoro::Task<QList<VodItemData>> getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertVodItems(QList<VodItemsCompanion> rows);
    QCoro::Task<std::optional<VodItemData>> getVodItemById(QString id);
    QCoro::Task<QList<VodItemData>> getVodItemsByIds(QStringList ids);
    QCoro::Task<QList<VodItemData>> searchVodItems(QString text);
    QCoro::Task<qint64> toggleVodFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> updateVodDetail(QString id, std::optional<QString> coverUrl, std::optional<qint64> durationSecs,
                                        std::optional<QString> plot, std::optional<double> rating,
                                        std::optional<qint64> releaseYear);
    QCoro::Task<qint64> updateVodLastPosition(QString id, qint64 positionSecs);
    QueryStream<QList<VodItemData>> watchFavoriteVodItems();
    QueryStream<QList<VodItemData>> watchContinueWatching();
    QueryStream<QList<VodItemData>> watchRecentVod();
    QCoro::Task<qint64> clearVodHistory();
    QCoro::Task<QList<VodItemData>> getTopRatedVod(qint64 limit);
    QCoro::Task<QList<VodItemData>> getTopRatedVodInCategories(QStringList categoryIds, qint64 limit,
                                                               QStringList excludeIds = {});

    // ---- series ----
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertSeriesItems(QList<SeriesItemsCompanion> rows);
    QCoro::Task<std::optional<SeriesItemData>> getSeriesItemById(QString id);
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsByIds(QStringList ids);
    QCoro::Task<QList<SeriesItemData>> searchSeriesItems(QString text);
    QCoro::Task<qint64> toggleSeriesFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> markSeriesWatched(QString id);
    QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems();
    QueryStream<QList<SeriesItemData>> watchRecentSeries();
    QCoro::Task<qint64> clearSeriesHistory();
    QCoro::Task<QList<SeriesItemData>> getTopRatedSeries();
    QCoro::Task<QList<SeriesItemData>> getTopRatedSeriesInCategories(QStringList categoryIds, qint64 limit,
                                                                     QStringList excludeIds = {});

    // ---- read without the categories a caller leaves out ----
    // A page of 50 by name, of one category or of all, without the rows of the `excluded` categories.
    QCoro::Task<QList<VodItemData>> getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                         QSet<QString> excluded);
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                               QSet<QString> excluded);
    // The rows outside the `excluded` categories whose name is LIKE "%" + text + "%" (the text bound as
    // it is, so "_" and "%" keep their LIKE meaning), by name: the first AppDatabase::kSearchLimit.
    QCoro::Task<QList<VodItemData>> searchVodItems(QString text, QSet<QString> excluded);
    QCoro::Task<QList<SeriesItemData>> searchSeriesItems(QString text, QSet<QString> excluded);
    // The lists of watchFavoriteVodItems, watchFavoriteSeriesItems, watchContinueWatching, watchRecentVod and
    // watchRecentSeries without the rows of the `excluded` categories; the exclusion comes before the limit.
    QueryStream<QList<VodItemData>> watchFavoriteVodItems(QSet<QString> excluded);
    QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems(QSet<QString> excluded);
    QueryStream<QList<VodItemData>> watchContinueWatching(QSet<QString> excluded);
    QueryStream<QList<VodItemData>> watchRecentVod(QSet<QString> excluded);
    QueryStream<QList<SeriesItemData>> watchRecentSeries(QSet<QString> excluded);

private:
    DatabaseExecutor& db_;
    std::shared_ptr<Clock> clock_;
    PageKeys& pageKeys_;
};
