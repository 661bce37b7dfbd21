/*
 * Reads and writes the stored movies and series: pages, searches, favourites, viewing progress and
 * top ratings. A method wraps its SQL in a job for the executor, with read() for selects and run()
 * for writes, or returns a stream that follows its table. Overloads without an exclusion set limit
 * their rows to the current profile through krv_profile() or a shared helper. Those with a set
 * turn it into one id list first and pass that list to the statement. The writes feed the lists: a
 * stored position or viewing time decides which history streams show the row.
 */
#include "core/database/catalogue_queries.h"

#include "core/database/app_database.h"
#include "core/database/query_support.h"

#include "platform/clock.h"

using namespace query_support;

namespace {

// The rows of `table` whose id is one of `ids`, as a job for the worker.
template <class Row>
auto rowsWithIds(const char* table, QStringList ids) {
    // The job owns the ids but keeps only the pointer to the table name, so callers must pass a
    // string literal or something else that outlives the job.
    return [table, ids = std::move(ids)](C& c) {
        SqlArgs args;
        // The placeholders and their values are produced together, one for each id. The rows come
        // in no promised order: an unknown id is simply absent and a repeated id still gives one
        // row, so callers must match the result by id rather than by position.
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE profile_id = krv_profile() AND id IN (" +
                               placeholders(ids, args) + ')';
        return c.selectRows<Row>(sql, args);
    };
}

// Gives the best-rated rows of the named categories, without the ids a caller already has.
template <class Row>
QList<Row> topRatedIn(C& c, const char* table, const QStringList& categoryIds, qint64 limit,
                      const QStringList& excludeIds) {
    // No categories means no rows, not rows from all categories, and no statement is run.
    if (categoryIds.isEmpty()) return {};
    SqlArgs args;
    // The values collect in args while the text grows, so the order of these steps must stay that
    // of the placeholders: categories, excluded ids, limit. Unrated rows are left out even when
    // fewer than the limit remain.
    QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE profile_id = krv_profile() AND category_id IN (" +
                     placeholders(categoryIds, args) + ") AND rating IS NOT NULL";
    if (!excludeIds.isEmpty()) sql += " AND id NOT IN (" + placeholders(excludeIds, args) + ')';
    sql += " ORDER BY rating DESC LIMIT ?";
    args.emplace_back(limit);
    return c.selectRows<Row>(sql, args);
}

// The search text is bound, never spliced: only LIKE's own "%" and "_" have a meaning in it. The trigram
// index, when the text allows it, only narrows the rows the LIKE is tried on.
template <class Row>
QList<Row> likeOutside(C& c, const char* table, const QString& text, const QString& ids) {
    // Since "_" stands for any one character, the text "a_c" also finds "abc".
    const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
    const QByteArray select = QByteArray("SELECT * FROM ") + table + " WHERE " + kOutside + " AND name LIKE ?";
    const qint64 limit = AppDatabase::kSearchLimit;
    // Needs both a phrase and a usable index for this table; otherwise the statement below tries
    // the LIKE on every row outside the excluded categories. The phrase sits between the pattern
    // and the limit because its condition is added after the LIKE.
    if (const auto phrase = search_index::phrase(text, true); phrase && search_index::available(c, table))
        return c.selectRows<Row>(select + " AND " + search_index::candidates(table) + " ORDER BY name, id LIMIT ?",
                                 {ids, pattern, *phrase, limit});
    // At most kSearchLimit rows, that is 500, come back. Sorting by id after name settles which of
    // several equal names make the cut.
    return c.selectRows<Row>(select + " ORDER BY name, id LIMIT ?", {ids, pattern, limit});
}

} // namespace

// The executor and the page keys belong to the caller and must outlive this object and its jobs,
// while the clock is shared.
CatalogueQueries::CatalogueQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock, PageKeys& pageKeys)
    : db_(executor), clock_(std::move(clock)), pageKeys_(pageKeys) {}

// ---- movies ----

QueryStream<QList<VodItemData>> CatalogueQueries::watchVodItems() {
    // Reads the profile's whole movie list with no limit, and again after each committed write to
    // the table, so even a single favourite change repeats the full read.
    return watchRows<VodItemData>(db_, bit(tables::vodItems),
                                  "SELECT * FROM vod_items WHERE profile_id = krv_profile() ORDER BY name");
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::getVodItemsPaginated(std::optional<QString> categoryId,
                                                                       qint64 offset) {
    // The last argument is the list of excluded categories, which the overload with a set fills
    // in; here there are none to name.
    return db_.read([this, categoryId, offset](C& c) {
        return pageByName<VodItemData>(c, db_, pageKeys_, tables::vodItems, categoryId, offset, QString());
    });
}

QCoro::Task<> CatalogueQueries::upsertVodItems(QList<VodItemsCompanion> rows) {
    // The rows are moved into the job, which may run after the caller's list is gone.
    return db_.run([rows = std::move(rows)](C& c) { upsertAll(c, "vod_items", rows); });
}

QCoro::Task<std::optional<VodItemData>> CatalogueQueries::getVodItemById(QString id) {
    // A row with this id under another profile counts as not found and gives nothing.
    return db_.read([id](C& c) {
        return c.selectSingleOrNull<VodItemData>("SELECT * FROM vod_items WHERE id = ? AND profile_id = krv_profile()",
                                                 {id});
    });
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::getVodItemsByIds(QStringList ids) {
    // Answers at once without a trip to the worker, so the job below always has at least one id to
    // put in its IN list.
    if (ids.isEmpty()) co_return QList<VodItemData>{};
    // A named task: a temporary lambda inside co_await is destroyed twice by GCC 12.
    auto task = db_.read(rowsWithIds<VodItemData>("vod_items", ids));
    QList<VodItemData> rows = co_await task;
    co_return rows;
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::searchVodItems(QString text) {
    return db_.read([text](C& c) {
        // Unlike the overload with excluded categories, this search has neither a row limit nor
        // help from the trigram index: every movie of the profile whose name matches is returned.
        return c.selectRows<VodItemData>(
            "SELECT * FROM vod_items WHERE profile_id = krv_profile() AND name LIKE ? ORDER BY name",
            {QStringLiteral("%") + text + QStringLiteral("%")});
    });
}

QCoro::Task<qint64> CatalogueQueries::toggleVodFavorite(QString id, bool isFavorite) {
    return db_.run([id, isFavorite](C& c) {
        // Stores the value it is given rather than flipping the stored one, so the caller must
        // pass the new state, and repeating a call changes nothing further.
        VodItemsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<qint64> CatalogueQueries::updateVodDetail(QString id, std::optional<QString> coverUrl,
                                                      std::optional<qint64> durationSecs, std::optional<QString> plot,
                                                      std::optional<double> rating, std::optional<qint64> releaseYear) {
    return db_.run([=](C& c) {
        // Each value that is nothing is written as NULL: the detail screen's answer replaces the stored details.
        VodItemsCompanion u;
        // Only these five fields are assigned, so the name, favourite mark and position are not
        // touched. Passing no rating also takes the movie off the top-rated lists, which skip NULL
        // ratings.
        u.coverUrl = coverUrl;
        u.rating = rating;
        u.plot = plot;
        u.releaseYear = releaseYear;
        u.durationSecs = durationSecs;
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<qint64> CatalogueQueries::updateVodLastPosition(QString id, qint64 positionSecs) {
    return db_.run([id, positionSecs](C& c) {
        VodItemsCompanion u;
        // This value alone decides the movie's place in the history lists: 45 puts it in
        // watchRecentVod only, 90 also in watchContinueWatching, and 0 in neither.
        u.lastPosition = positionSecs;
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchFavoriteVodItems() {
    return watchRows<VodItemData>(
        db_, bit(tables::vodItems),
        "SELECT * FROM vod_items WHERE is_favorite = 1 AND profile_id = krv_profile() ORDER BY name");
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchContinueWatching() {
    // Movies come furthest position first, whatever was viewed last, since the table keeps no
    // viewing time for them. Beyond 50, those with the smallest positions drop out.
    return watchRows<VodItemData>(
        db_, bit(tables::vodItems),
        "SELECT * FROM vod_items WHERE last_position > 0 AND last_position > 60 AND profile_id = krv_profile() "
        "ORDER BY last_position DESC LIMIT 50");
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchRecentVod() {
    return watchRows<VodItemData>(db_, bit(tables::vodItems),
                                  "SELECT * FROM vod_items WHERE last_position > 0 AND profile_id = krv_profile() "
                                  "ORDER BY last_position DESC LIMIT 50");
}

QCoro::Task<qint64> CatalogueQueries::clearVodHistory() {
    return db_.run([](C& c) {
        VodItemsCompanion u;
        // Zero is what both movie history lists leave out. The resume point is lost with it,
        // because the position is the only trace of viewing a movie has.
        u.lastPosition = qint64(0);
        return c.update(u, kMine);
    });
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::getTopRatedVod(qint64 limit) {
    return db_.read([limit](C& c) {
        // SQLite sorts NULL last in a descending order, so without the rating condition unrated
        // movies would fill the places left when fewer than the limit are rated.
        return c.selectRows<VodItemData>(
            "SELECT * FROM vod_items WHERE rating IS NOT NULL AND profile_id = krv_profile() "
            "ORDER BY rating DESC LIMIT ?",
            {limit});
    });
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::getTopRatedVodInCategories(QStringList categoryIds, qint64 limit,
                                                                             QStringList excludeIds) {
    // The job holds copies of both lists. An empty category list gives an empty result.
    return db_.read([=](C& c) { return topRatedIn<VodItemData>(c, "vod_items", categoryIds, limit, excludeIds); });
}

// ---- series ----

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::getSeriesItemsPaginated(std::optional<QString> categoryId,
                                                                             qint64 offset) {
    return db_.read([this, categoryId, offset](C& c) {
        // Uses the same page keys object as the movies; the table number passed here is what makes
        // this a read of series.
        return pageByName<SeriesItemData>(c, db_, pageKeys_, tables::seriesItems, categoryId, offset, QString());
    });
}

QCoro::Task<> CatalogueQueries::upsertSeriesItems(QList<SeriesItemsCompanion> rows) {
    return db_.run([rows = std::move(rows)](C& c) { upsertAll(c, "series_items", rows); });
}

QCoro::Task<std::optional<SeriesItemData>> CatalogueQueries::getSeriesItemById(QString id) {
    return db_.read([id](C& c) {
        return c.selectSingleOrNull<SeriesItemData>(
            "SELECT * FROM series_items WHERE id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::getSeriesItemsByIds(QStringList ids) {
    if (ids.isEmpty()) co_return QList<SeriesItemData>{};
    // A named task: a temporary lambda inside co_await is destroyed twice by GCC 12.
    auto task = db_.read(rowsWithIds<SeriesItemData>("series_items", ids));
    QList<SeriesItemData> rows = co_await task;
    co_return rows;
}

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::searchSeriesItems(QString text) {
    return db_.read([text](C& c) {
        // The typed text is a bound value, so quotes in it cannot end the SQL string, but "%" and
        // "_" still act as wildcards.
        return c.selectRows<SeriesItemData>(
            "SELECT * FROM series_items WHERE profile_id = krv_profile() AND name LIKE ? "
            "ORDER BY name",
            {QStringLiteral("%") + text + QStringLiteral("%")});
    });
}

QCoro::Task<qint64> CatalogueQueries::toggleSeriesFavorite(QString id, bool isFavorite) {
    return db_.run([id, isFavorite](C& c) {
        SeriesItemsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<qint64> CatalogueQueries::markSeriesWatched(QString id) {
    // The time is taken when the call is made, not when the worker reaches the job, so a wait
    // behind other jobs does not shift it. It is kept in whole seconds.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(clock_->nowSecs());
    return db_.run([id, now](C& c) {
        SeriesItemsCompanion u;
        // The field takes an optional, so a time and a deliberate NULL are both values that can be
        // assigned; clearSeriesHistory uses the second.
        u.lastWatched = std::optional<QDateTime>(now);
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QueryStream<QList<SeriesItemData>> CatalogueQueries::watchFavoriteSeriesItems() {
    return watchRows<SeriesItemData>(db_, bit(tables::seriesItems),
                                     "SELECT * FROM series_items WHERE is_favorite = 1 AND profile_id = krv_profile() "
                                     "ORDER BY name");
}

QueryStream<QList<SeriesItemData>> CatalogueQueries::watchRecentSeries() {
    return watchRows<SeriesItemData>(
        db_, bit(tables::seriesItems),
        "SELECT * FROM series_items WHERE last_watched IS NOT NULL AND profile_id = krv_profile() "
        "ORDER BY last_watched DESC LIMIT 50");
}

QCoro::Task<qint64> CatalogueQueries::clearSeriesHistory() {
    return db_.run([](C& c) {
        SeriesItemsCompanion u;
        // Assigning an empty optional writes NULL. Leaving the field unassigned would instead
        // leave the column out of the update, and the old times would stay.
        u.lastWatched = std::optional<QDateTime>();
        return c.update(u, kMine);
    });
}

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::getTopRatedSeries() {
    return db_.read([](C& c) {
        // The count is fixed at 10 here, while the movie counterpart takes it from the caller.
        return c.selectRows<SeriesItemData>(
            "SELECT * FROM series_items WHERE rating IS NOT NULL AND profile_id = krv_profile() "
            "ORDER BY rating DESC LIMIT 10");
    });
}

QCoro::Task<QList<SeriesItemData>>
CatalogueQueries::getTopRatedSeriesInCategories(QStringList categoryIds, qint64 limit, QStringList excludeIds) {
    // Category and exclusion rules are those of topRatedIn, so series and movies are picked alike.
    return db_.read(
        [=](C& c) { return topRatedIn<SeriesItemData>(c, "series_items", categoryIds, limit, excludeIds); });
}

// ---- read without the categories a caller leaves out ----

QCoro::Task<QList<VodItemData>> CatalogueQueries::getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                                       QSet<QString> excluded) {
    // The id list is built while the set is still at hand, and the job keeps only the resulting
    // text. Its jobs use this object's page keys, so the object must live until they finish.
    return db_.read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<VodItemData>(c, db_, pageKeys_, tables::vodItems, categoryId, offset, ids);
    });
}

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::getSeriesItemsPaginated(std::optional<QString> categoryId,
                                                                             qint64 offset, QSet<QString> excluded) {
    return db_.read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<SeriesItemData>(c, db_, pageKeys_, tables::seriesItems, categoryId, offset, ids);
    });
}

QCoro::Task<QList<VodItemData>> CatalogueQueries::searchVodItems(QString text, QSet<QString> excluded) {
    // The search text keeps its case; by default SQLite's LIKE ignores case for ASCII letters
    // only.
    return db_.read([text = std::move(text), ids = idList(excluded)](C& c) {
        return likeOutside<VodItemData>(c, "vod_items", text, ids);
    });
}

QCoro::Task<QList<SeriesItemData>> CatalogueQueries::searchSeriesItems(QString text, QSet<QString> excluded) {
    return db_.read([text = std::move(text), ids = idList(excluded)](C& c) {
        return likeOutside<SeriesItemData>(c, "series_items", text, ids);
    });
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchFavoriteVodItems(QSet<QString> excluded) {
    // The id list is made once, with the stream, so a later change to the caller's set has no
    // effect on it and needs a new stream.
    return watchRows<VodItemData>(db_, tableBit(tables::vodItems),
                                  QByteArray("SELECT * FROM vod_items WHERE is_favorite = 1 AND ") + kOutside +
                                      " ORDER BY name",
                                  {idList(excluded)});
}

QueryStream<QList<SeriesItemData>> CatalogueQueries::watchFavoriteSeriesItems(QSet<QString> excluded) {
    return watchRows<SeriesItemData>(db_, tableBit(tables::seriesItems),
                                     QByteArray("SELECT * FROM series_items WHERE is_favorite = 1 AND ") + kOutside +
                                         " ORDER BY name",
                                     {idList(excluded)});
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchContinueWatching(QSet<QString> excluded) {
    // The lower bound of 60 is exclusive, as in the overload without a set, and the two must
    // change together if both are to show the same movies.
    return watchRows<VodItemData>(
        db_, tableBit(tables::vodItems),
        QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND last_position > 60 AND ") + kOutside +
            " ORDER BY last_position DESC LIMIT 50",
        {idList(excluded)});
}

QueryStream<QList<VodItemData>> CatalogueQueries::watchRecentVod(QSet<QString> excluded) {
    // With movies at 300, 90 and 45 this list gives all three, and watchContinueWatching the first
    // two. Because the largest positions come first, the barely started ones are the first to fall
    // outside the limit of 50.
    return watchRows<VodItemData>(db_, tableBit(tables::vodItems),
                                  QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND ") + kOutside +
                                      " ORDER BY last_position DESC LIMIT 50",
                                  {idList(excluded)});
}

QueryStream<QList<SeriesItemData>> CatalogueQueries::watchRecentSeries(QSet<QString> excluded) {
    // markSeriesWatched brings a series to the front of this list by storing a newer time, and
    // clearSeriesHistory removes it by storing NULL.
    return watchRows<SeriesItemData>(db_, tableBit(tables::seriesItems),
                                     QByteArray("SELECT * FROM series_items WHERE last_watched IS NOT NULL AND ") +
                                         kOutside + " ORDER BY last_watched DESC LIMIT 50",
                                     {idList(excluded)});
}
