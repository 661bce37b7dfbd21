/*
 * Reads channels, movies and series page by page, by search, as favourites and as history, leaving
 * out the rows of the categories a caller excludes. The excluded ids become one JSON text before
 * the job goes to the worker, and the statement binds that text to the condition in kOutside.
 * One-time answers run as jobs on the workers, while lists that must follow later writes go
 * through watchRows() with the bit of the table they depend on. The paged lists share pageKeys_,
 * where a full page leaves the key from which the next one starts.
 */
#include "core/database/app_database.h"

#include "core/database/search_index.h"

#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using C = DatabaseConnection;

// The excluded ids as one bound JSON list, however many there are (a user may hide thousands of
// categories, more than a statement's placeholders allow).
template <class Ids>
QString idList(const Ids& ids) {
    // The ids "a" and "b" become ["a","b"]. An empty collection becomes [], for which json_each
    // gives no rows, so NOT IN holds for every row and nothing is left out.
    QJsonArray list;
    for (const QString& id : ids) list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Takes exactly one placeholder whatever the number of ids, so the id list must stand in the bound
// values at the place where this text stands in the statement.
constexpr char kOutside[] = "category_id NOT IN (SELECT value FROM json_each(?))";

// The search text is bound, never spliced: only LIKE's own "%" and "_" have a meaning in it. The trigram
// index, when the text allows it, only narrows the rows the LIKE is tried on.
template <class Row>
QList<Row> likeOutside(C& c, const char* table, const QString& text, const QString& ids) {
    // The text "news" becomes "%news%" and matches anywhere in the name. An empty text becomes
    // "%%", which fits any name, so only the limit then bounds the answer.
    const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
    const QByteArray select = QByteArray("SELECT * FROM ") + table + " WHERE " + kOutside + " AND name LIKE ?";
    const qint64 limit = AppDatabase::kSearchLimit;
    // The index is asked for only when the text gives a phrase. The values follow the
    // placeholders: ids for kOutside, pattern for LIKE, phrase for the candidates, limit last.
    // Without a phrase or an index the plain statement below does the same search over the table.
    if (const auto phrase = search_index::phrase(text, true); phrase && search_index::available(c, table))
        return c.selectRows<Row>(select + " AND " + search_index::candidates(table) + " ORDER BY name, id LIMIT ?",
                                 {ids, pattern, *phrase, limit});
    // The id breaks ties between equal names, so the same rows fall inside the limit each time the
    // data is unchanged.
    return c.selectRows<Row>(select + " ORDER BY name, id LIMIT ?", {ids, pattern, limit});
}

} // namespace

// The page at `offset` by name (then id) of one category or of all, without the rows of the excluded
// categories (`ids`, a JSON list; empty: none). The page that follows one already read starts after that
// page's last key; any other is counted out by offset through the same index.
template <class Row>
QList<Row> AppDatabase::pageByName(C& c, int table, const std::optional<QString>& categoryId, qint64 offset,
                                   const QString& ids) const {
    // The name is spliced into the SQL, which is possible because it comes from the table
    // definitions and not from the caller.
    const QByteArray name = tables::definition(table).sqlName;
    // Taken before the rows are read and used for both the lookup and the remembering below, so a
    // key is not filed under a generation later than the one its page was asked in.
    const quint64 generation = writeGeneration(table);
    QByteArray where;
    SqlArgs args;
    // Each condition ends in " AND ", so the text put after it, either "1" or the key comparison,
    // must close the WHERE clause. This also keeps the statement valid when there is no condition
    // at all.
    if (categoryId) {
        where += "category_id = ? AND ";
        args.emplace_back(*categoryId);
    }
    // Only an empty text drops the condition. The "[]" that idList makes of an empty set keeps it,
    // with no effect on the rows.
    if (!ids.isEmpty()) {
        where += QByteArray(kOutside) + " AND ";
        args.emplace_back(ids);
    }
    // Identifies the list being paged by table, category and exclusions, since a key from one list
    // would start another at the wrong row. A missing category is written as the character 0x1e,
    // which keeps "all categories" apart from a category whose id is empty.
    const QByteArray query =
        name + '\x1f' + (categoryId ? categoryId->toUtf8() : QByteArray("\x1e")) + '\x1f' + ids.toUtf8();
    const QByteArray select = "SELECT * FROM " + name + " WHERE " + where;
    QList<Row> rows;
    if (offset == 0) {
        rows = c.selectRows<Row>(select + "1 ORDER BY name, id LIMIT 50", args);
    } else if (const auto key = pageKeys_->find(query, offset, generation)) {
        // The pair is compared by name first and by id only when the names are equal, exactly as
        // the ORDER BY sorts. After the key ("News", "12") the row ("News", "13") still follows,
        // so items sharing a name are neither skipped nor repeated between pages.
        args.emplace_back(key->name);
        args.emplace_back(key->id);
        rows = c.selectRows<Row>(select + "(name, id) > (?, ?) ORDER BY name, id LIMIT 50", args);
    } else {
        // Reached, for example, by a jump straight to offset 150 when the page at 100 left no key.
        // The order is the same as in the other branches, so the pages fit together whichever
        // branch read them.
        args.emplace_back(offset);
        rows = c.selectRows<Row>(select + "1 ORDER BY name, id LIMIT 50 OFFSET ?", args);
    }
    // A full page at offset 100 files its last name and id under 150, where the next call looks. A
    // shorter page is the end of the list and leaves no key; the size test also keeps back() from
    // being called on an empty list.
    if (rows.size() == 50) pageKeys_->remember(query, offset + 50, {rows.back().name, rows.back().id}, generation);
    return rows;
}

// The template's body is in this source file, so other files can link only to the row types
// instantiated here. A further row type needs its own line, and must have the fields name and id.
template QList<ChannelData> AppDatabase::pageByName(C&, int, const std::optional<QString>&, qint64,
                                                    const QString&) const;
template QList<VodItemData> AppDatabase::pageByName(C&, int, const std::optional<QString>&, qint64,
                                                    const QString&) const;
template QList<SeriesItemData> AppDatabase::pageByName(C&, int, const std::optional<QString>&, qint64,
                                                       const QString&) const;

QCoro::Task<QList<ChannelData>> AppDatabase::getChannelsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                                  QSet<QString> excluded) {
    // Moving categoryId here does not disturb the code below, because this branch returns.
    if (excluded.isEmpty()) return getChannelsPaginated(std::move(categoryId), offset);
    // The job may run after this call has returned, so it owns its category and id text. It also
    // uses this database for pageKeys_, which must therefore live until the job is done.
    return read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<ChannelData>(c, tables::channels, categoryId, offset, ids);
    });
}

QCoro::Task<QList<ChannelData>> AppDatabase::searchChannels(QString query, QSet<QString> excluded) {
    // Lower-casing happens once, before the job, and the match function and the index phrase both
    // get the folded text.
    return read([folded = query.toLower(), ids = idList(excluded)](C& c) {
        const QByteArray select =
            QByteArray("SELECT * FROM channels WHERE ") + kOutside + " AND krv_contains_folded(name, ?)";
        const qint64 limit = kSearchLimit;
        // The candidates are joined with AND, so the index never admits a row by itself:
        // krv_contains_folded still decides on each one.
        if (const auto phrase = search_index::phrase(folded, false); phrase && search_index::available(c, "channels"))
            return c.selectRows<ChannelData>(select + " AND " + search_index::candidates("channels") +
                                                 " ORDER BY name, id LIMIT ?",
                                             {ids, folded, *phrase, limit});
        return c.selectRows<ChannelData>(select + " ORDER BY name, id LIMIT ?", {ids, folded, limit});
    });
}

QCoro::Task<std::optional<QString>> AppDatabase::getChannelCategoryId(QString id) {
    // The return type is written out because the two returns, nullopt and a QString, would not let
    // the compiler deduce one.
    return read([id = std::move(id)](C& c) -> std::optional<QString> {
        const auto rows = c.select("SELECT category_id FROM channels WHERE id = ?", {id});
        if (rows.empty()) return std::nullopt;
        return rows.front().readString("category_id");
    });
}

QCoro::Task<QStringList> AppDatabase::getChannelCategoryIds(QSet<QString> excluded) {
    return read([ids = idList(excluded)](C& c) {
        QStringList out;
        // Gives the categories that hold at least one channel, each once. There is no ORDER BY, so
        // callers must not rely on the order.
        for (const auto& row :
             c.select(QByteArray("SELECT DISTINCT category_id FROM channels WHERE ") + kOutside, {ids}))
            out << row.readString("category_id");
        return out;
    });
}

QCoro::Task<QSet<QString>> AppDatabase::getCategoryIdsOfChannelKeys(QStringList keys) {
    return run([keys = idList(keys)](C& c) {
        QSet<QString> out;
        // A key is taken as a channel name first, and as an id only when no channel has that name.
        // If one channel is named "5" and another has the id "5", the key "5" gives only the first
        // one's category. Several channels of the same name all contribute, and UNION removes
        // repeated categories.
        const auto rows = c.select("WITH keys(k) AS (SELECT DISTINCT value FROM json_each(?)) "
                                   "SELECT channels.category_id FROM keys JOIN channels ON channels.name = keys.k "
                                   "UNION "
                                   "SELECT channels.category_id FROM keys JOIN channels ON channels.id = keys.k "
                                   "WHERE NOT EXISTS (SELECT 1 FROM channels AS named WHERE named.name = keys.k)",
                                   {keys});
        for (const auto& row : rows) out.insert(row.readString("category_id"));
        return out;
    });
}

QCoro::Task<QList<ChannelData>> AppDatabase::getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                              QSet<QString> excluded) {
    return read([categoryId = std::move(categoryId), limit, ids = idList(excluded)](C& c) {
        // The two statements differ in their number of placeholders, so each needs its own list of
        // values. SQLite takes a negative limit as no limit.
        if (categoryId)
            return c.selectRows<ChannelData>(QByteArray("SELECT * FROM channels WHERE category_id = ? AND ") +
                                                 kOutside + " ORDER BY name LIMIT ?",
                                             {*categoryId, ids, limit});
        return c.selectRows<ChannelData>(
            QByteArray("SELECT * FROM channels WHERE ") + kOutside + " ORDER BY name LIMIT ?", {ids, limit});
    });
}

QCoro::Task<qint64> AppDatabase::invertChannelFavorite(QString id) {
    return run([id = std::move(id)](C& c) {
        // The flip happens inside the statement, so no earlier read can be out of date: 0 becomes
        // 1, and a second call brings back 0. The table bit names what this raw SQL changes, which
        // is what lets watchers of channels read again.
        return c.execute("UPDATE channels SET is_favorite = NOT is_favorite WHERE id = ?", {id},
                         tableBit(tables::channels));
    });
}

QCoro::Task<QList<VodItemData>> AppDatabase::getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                                  QSet<QString> excluded) {
    return read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<VodItemData>(c, tables::vodItems, categoryId, offset, ids);
    });
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::getSeriesItemsPaginated(std::optional<QString> categoryId,
                                                                        qint64 offset, QSet<QString> excluded) {
    return read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<SeriesItemData>(c, tables::seriesItems, categoryId, offset, ids);
    });
}

QCoro::Task<QList<VodItemData>> AppDatabase::searchVodItems(QString text, QSet<QString> excluded) {
    return read([text = std::move(text), ids = idList(excluded)](C& c) {
        // The table name goes into the SQL text as it is, so it has to be a fixed name such as
        // this one, never user input.
        return likeOutside<VodItemData>(c, "vod_items", text, ids);
    });
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::searchSeriesItems(QString text, QSet<QString> excluded) {
    return read([text = std::move(text), ids = idList(excluded)](C& c) {
        return likeOutside<SeriesItemData>(c, "series_items", text, ids);
    });
}

// ---- favourites ----

QueryStream<QList<ChannelData>> AppDatabase::watchFavoriteChannels(QSet<QString> excluded) {
    // The excluded ids are fixed when the stream is made, and each new delivery binds the same
    // ones. A changed selection needs a new stream.
    return watchRows<ChannelData>(tableBit(tables::channels),
                                  QByteArray("SELECT * FROM channels WHERE is_favorite = 1 AND ") + kOutside +
                                      " ORDER BY name",
                                  {idList(excluded)});
}

QueryStream<QList<VodItemData>> AppDatabase::watchFavoriteVodItems(QSet<QString> excluded) {
    return watchRows<VodItemData>(tableBit(tables::vodItems),
                                  QByteArray("SELECT * FROM vod_items WHERE is_favorite = 1 AND ") + kOutside +
                                      " ORDER BY name",
                                  {idList(excluded)});
}

QueryStream<QList<SeriesItemData>> AppDatabase::watchFavoriteSeriesItems(QSet<QString> excluded) {
    return watchRows<SeriesItemData>(tableBit(tables::seriesItems),
                                     QByteArray("SELECT * FROM series_items WHERE is_favorite = 1 AND ") + kOutside +
                                         " ORDER BY name",
                                     {idList(excluded)});
}

// ---- watch history ----

QueryStream<QList<ChannelData>> AppDatabase::watchRecentChannels(qint64 limit, QSet<QString> excluded) {
    // NULL marks a channel without a viewing time. The latest comes first, and channels with the
    // same time are ordered by name.
    return watchRows<ChannelData>(tableBit(tables::channels),
                                  QByteArray("SELECT * FROM channels WHERE last_watched IS NOT NULL AND ") + kOutside +
                                      " ORDER BY last_watched DESC, name LIMIT ?",
                                  {idList(excluded), limit});
}

QueryStream<QList<VodItemData>> AppDatabase::watchContinueWatching(QSet<QString> excluded) {
    // The bound of 60 is exclusive: a movie at 60 is left out and one at 61 is listed. The order
    // is by position reached, not by when it was viewed.
    return watchRows<VodItemData>(
        tableBit(tables::vodItems),
        QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND last_position > 60 AND ") + kOutside +
            " ORDER BY last_position DESC LIMIT 50",
        {idList(excluded)});
}

QueryStream<QList<VodItemData>> AppDatabase::watchRecentVod(QSet<QString> excluded) {
    // Takes any position above 0, so a movie at 30 appears here but not in watchContinueWatching.
    return watchRows<VodItemData>(tableBit(tables::vodItems),
                                  QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND ") + kOutside +
                                      " ORDER BY last_position DESC LIMIT 50",
                                  {idList(excluded)});
}

QueryStream<QList<SeriesItemData>> AppDatabase::watchRecentSeries(QSet<QString> excluded) {
    return watchRows<SeriesItemData>(tableBit(tables::seriesItems),
                                     QByteArray("SELECT * FROM series_items WHERE last_watched IS NOT NULL AND ") +
                                         kOutside + " ORDER BY last_watched DESC LIMIT 50",
                                     {idList(excluded)});
}

QCoro::Task<QList<ActivityLogEntry>> AppDatabase::getActivityLog(QSet<QString> excluded) {
    // The job holds its own share of the clock and so needs nothing from this object.
    auto clock = clock_;
    return read([clock, ids = idList(excluded)](C& c) {
        QList<ActivityLogEntry> entries;
        for (const auto& ch :
             c.selectRows<ChannelData>(QByteArray("SELECT * FROM channels WHERE last_watched IS NOT NULL AND ") +
                                           kOutside + " ORDER BY last_watched DESC",
                                       {ids})) {
            // Reading through lastWatched is valid only because the select leaves out NULL. The
            // prefix keeps entries apart when tables use the same id: "channel_7", "vod_7" and
            // "series_7".
            entries.append({QStringLiteral("channel_") + ch.id, ch.name, QStringLiteral("live"), *ch.lastWatched,
                            ch.logoUrl, std::nullopt, std::nullopt, 0});
        }
        // Movies keep no time of viewing: each entry carries the moment the log is read.
        const QDateTime now = clock->now();
        for (const auto& v :
             c.selectRows<VodItemData>(QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND ") + kOutside +
                                           " ORDER BY last_position DESC",
                                       {ids})) {
            // The position is passed twice, once beside the duration and once as the closing
            // number, which is 0 for channels and series.
            entries.append({QStringLiteral("vod_") + v.id, v.name, QStringLiteral("vod"), now, v.coverUrl,
                            v.lastPosition, v.durationSecs, v.lastPosition});
        }
        for (const auto& s :
             c.selectRows<SeriesItemData>(QByteArray("SELECT * FROM series_items WHERE last_watched IS NOT NULL AND ") +
                                              kOutside + " ORDER BY last_watched DESC",
                                          {ids})) {
            entries.append({QStringLiteral("series_") + s.id, s.name, QStringLiteral("series"), *s.lastWatched,
                            s.coverUrl, std::nullopt, std::nullopt, 0});
        }
        // All movies carry the same time, so a stable sort is needed to keep them in the order of
        // their select, furthest position first. Entries of different kinds with equal times stay
        // in the order channel, movie, series.
        std::stable_sort(entries.begin(), entries.end(), [](const ActivityLogEntry& a, const ActivityLogEntry& b) {
            return a.watchedAt > b.watchedAt;
        });
        return entries;
    });
}
