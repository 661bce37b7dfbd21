/*
 * Reads and writes channel rows by handing SQL lambdas to the executor, either as one-off tasks or
 * as streams tied to the channels table. Lookups by id filter on krv_shown_profile('channels'),
 * while updates by id filter on krv_profile(); a new query has to pick the one that fits its
 * direction. The methods that take `excluded` pass the set through idList as a single bound value,
 * which the placeholder inside kShownChannelsOutside takes, so bound values must follow the order
 * in which the SQL pieces are joined.
 */
#include "core/database/live_queries.h"

#include "core/database/app_database.h"
#include "core/database/query_support.h"

#include "platform/clock.h"

using namespace query_support;

LiveQueries::LiveQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock, PageKeys& pageKeys)
    : db_(executor), clock_(std::move(clock)), pageKeys_(pageKeys) {}

QueryStream<QList<ChannelData>> LiveQueries::watchChannels() {
    return watchRows<ChannelData>(
        db_, bit(tables::channels),
        "SELECT * FROM channels WHERE profile_id = krv_shown_profile('channels') ORDER BY name");
}

QCoro::Task<QList<ChannelData>> LiveQueries::getChannelsPaginated(std::optional<QString> categoryId, qint64 offset) {
    // The lambda reaches db_ and pageKeys_ through `this`, so this object has to outlive the
    // pending read. The null string at the end stands for no exclusions.
    return db_.read([this, categoryId, offset](C& c) {
        return pageByName<ChannelData>(c, db_, pageKeys_, tables::channels, categoryId, offset, QString());
    });
}

QCoro::Task<> LiveQueries::upsertChannels(QList<ChannelsCompanion> rows) {
    return db_.run([rows = std::move(rows)](C& c) { upsertAll(c, "channels", rows); });
}

// Sets the flag to the value given, so repeating the call changes nothing more;
// invertChannelFavorite is the one that flips it.
QCoro::Task<qint64> LiveQueries::toggleChannelFavorite(QString id, bool isFavorite) {
    return db_.run([id, isFavorite](C& c) {
        ChannelsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<qint64> LiveQueries::updateChannelLastWatched(QString id) {
    // The clock is read at the call, before the job is handed over, so a wait for the worker does
    // not shift the viewing time. It has whole-second precision, so two channels can share a
    // value.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(clock_->nowSecs());
    return db_.run([id, now](C& c) {
        ChannelsCompanion u;
        u.lastWatched = std::optional<QDateTime>(now);
        return c.update(u, "id = ? AND profile_id = krv_profile()", {id});
    });
}

QCoro::Task<std::optional<QString>> LiveQueries::getChannelNameById(QString id) {
    return db_.read([id](C& c) -> std::optional<QString> {
        const auto rows =
            c.select("SELECT name FROM channels WHERE id = ? AND profile_id = krv_shown_profile('channels')", {id});
        // A second match is treated as a broken state and throws, instead of returning whichever
        // row came first; no match is an ordinary empty result.
        if (rows.size() > 1)
            throw DatabaseStateException(QStringLiteral("Too many elements: the query matched more than one row"));
        if (rows.empty()) return std::nullopt;
        return rows.front().readString("name");
    });
}

QCoro::Task<std::optional<QString>> LiveQueries::getChannelStreamUrl(QString id) {
    return db_.read([id = std::move(id)](C& c) -> std::optional<QString> {
        const auto rows = c.select(
            "SELECT stream_url FROM channels WHERE id = ? AND profile_id = krv_shown_profile('channels')", {id});
        if (rows.empty()) return std::nullopt;
        return rows.front().readString("stream_url");
    });
}

QueryStream<QList<ChannelData>> LiveQueries::watchFavoriteChannels() {
    return watchRows<ChannelData>(
        db_, bit(tables::channels),
        "SELECT * FROM channels WHERE is_favorite = 1 AND profile_id = krv_shown_profile('channels') ORDER BY name");
}

QCoro::Task<QList<ChannelData>> LiveQueries::getRecentChannels() {
    return db_.read([](C& c) {
        // Rows with equal last_watched come in no fixed order here, so a tie at the third place
        // may fall either way.
        return c.selectRows<ChannelData>("SELECT * FROM channels WHERE last_watched IS NOT NULL AND profile_id = "
                                         "krv_shown_profile('channels') ORDER BY last_watched DESC LIMIT 3");
    });
}

QueryStream<QList<ChannelData>> LiveQueries::watchRecentChannels() {
    return watchRows<ChannelData>(db_, bit(tables::channels),
                                  "SELECT * FROM channels WHERE last_watched IS NOT NULL AND profile_id = "
                                  "krv_shown_profile('channels') ORDER BY last_watched DESC LIMIT 50");
}

QCoro::Task<qint64> LiveQueries::clearChannelHistory() {
    return db_.run([](C& c) {
        ChannelsCompanion u;
        // The assigned value is an empty optional, not an untouched field: that is what makes the
        // update write NULL, and the recent lists then skip the row through their IS NOT NULL
        // test.
        u.lastWatched = std::optional<QDateTime>();
        return c.update(u, kMine);
    });
}

// ---- read without the categories a caller leaves out ----

QCoro::Task<QList<ChannelData>> LiveQueries::getChannelsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                                  QSet<QString> excluded) {
    // With nothing to exclude, the plain overload does the work, so both calls run the same page
    // query.
    if (excluded.isEmpty()) return getChannelsPaginated(std::move(categoryId), offset);
    return db_.read([this, categoryId = std::move(categoryId), offset, ids = idList(excluded)](C& c) {
        return pageByName<ChannelData>(c, db_, pageKeys_, tables::channels, categoryId, offset, ids);
    });
}

QCoro::Task<QList<ChannelData>> LiveQueries::searchChannels(QString query, QSet<QString> excluded) {
    // The query is lower-cased once here, and krv_contains_folded compares it with the name.
    return db_.read([folded = query.toLower(), ids = idList(excluded)](C& c) {
        const QByteArray select =
            QByteArray("SELECT * FROM channels WHERE ") + kShownChannelsOutside + " AND krv_contains_folded(name, ?)";
        const qint64 limit = AppDatabase::kSearchLimit;
        // The index merely narrows the candidates: the krv_contains_folded condition stays in the
        // statement and still decides each row. When the text yields no phrase or the index is
        // unavailable, the statement below runs without that narrowing and applies the same test.
        // Ordering by name and then id keeps the cut at the limit stable among channels of equal
        // name.
        if (const auto phrase = search_index::phrase(folded, false); phrase && search_index::available(c, "channels"))
            return c.selectRows<ChannelData>(select + " AND " + search_index::candidates("channels") +
                                                 " ORDER BY name, id LIMIT ?",
                                             {ids, folded, *phrase, limit});
        return c.selectRows<ChannelData>(select + " ORDER BY name, id LIMIT ?", {ids, folded, limit});
    });
}

QCoro::Task<std::optional<QString>> LiveQueries::getChannelCategoryId(QString id) {
    return db_.read([id = std::move(id)](C& c) -> std::optional<QString> {
        const auto rows = c.select(
            "SELECT category_id FROM channels WHERE id = ? AND profile_id = krv_shown_profile('channels')", {id});
        if (rows.empty()) return std::nullopt;
        return rows.front().readString("category_id");
    });
}

QCoro::Task<QStringList> LiveQueries::getChannelCategoryIds(QSet<QString> excluded) {
    return db_.read([ids = idList(excluded)](C& c) {
        QStringList out;
        for (const auto& row :
             c.select(QByteArray("SELECT DISTINCT category_id FROM channels WHERE ") + kShownChannelsOutside, {ids}))
            out << row.readString("category_id");
        return out;
    });
}

QCoro::Task<QSet<QString>> LiveQueries::getCategoryIdsOfChannelKeys(QStringList keys) {
    // The keys travel as one JSON array that json_each unfolds, so their number does not change
    // the statement. Name matches come from the first half; the second tries the id just for keys
    // that no shown channel has as its name. For key "7", with one channel named "7" and another
    // whose id is "7", the category of the first alone is returned. UNION removes repeated
    // categories.
    return db_.run([keys = idList(keys)](C& c) {
        QSet<QString> out;
        const auto rows = c.select("WITH keys(k) AS (SELECT DISTINCT value FROM json_each(?)) "
                                   "SELECT channels.category_id FROM keys JOIN channels ON channels.name = keys.k "
                                   "AND channels.profile_id = krv_shown_profile('channels') "
                                   "UNION "
                                   "SELECT channels.category_id FROM keys JOIN channels ON channels.id = keys.k "
                                   "AND channels.profile_id = krv_shown_profile('channels') "
                                   "WHERE NOT EXISTS (SELECT 1 FROM channels AS named WHERE named.name = keys.k "
                                   "AND named.profile_id = krv_shown_profile('channels'))",
                                   {keys});
        for (const auto& row : rows) out.insert(row.readString("category_id"));
        return out;
    });
}

QCoro::Task<QList<ChannelData>> LiveQueries::getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                              QSet<QString> excluded) {
    return db_.read([categoryId = std::move(categoryId), limit, ids = idList(excluded)](C& c) {
        // The category placeholder stands before the exclusion one, hence the different value
        // order in the two branches. SQLite takes a negative limit as no limit, and 0 gives an
        // empty list.
        if (categoryId)
            return c.selectRows<ChannelData>(QByteArray("SELECT * FROM channels WHERE category_id = ? AND ") +
                                                 kShownChannelsOutside + " ORDER BY name LIMIT ?",
                                             {*categoryId, ids, limit});
        return c.selectRows<ChannelData>(QByteArray("SELECT * FROM channels WHERE ") + kShownChannelsOutside +
                                             " ORDER BY name LIMIT ?",
                                         {ids, limit});
    });
}

QCoro::Task<qint64> LiveQueries::invertChannelFavorite(QString id) {
    return db_.run([id = std::move(id)](C& c) {
        // The new value is computed from the stored one inside the statement, so two quick calls
        // both count: 0 becomes 1, then 0 again. As this is raw SQL, the changed table is named by
        // its bit.
        return c.execute(
            "UPDATE channels SET is_favorite = NOT is_favorite WHERE id = ? AND profile_id = krv_profile()", {id},
            tableBit(tables::channels));
    });
}

QueryStream<QList<ChannelData>> LiveQueries::watchFavoriteChannels(QSet<QString> excluded) {
    return watchRows<ChannelData>(db_, tableBit(tables::channels),
                                  QByteArray("SELECT * FROM channels WHERE is_favorite = 1 AND ") +
                                      kShownChannelsOutside + " ORDER BY name",
                                  {idList(excluded)});
}

QueryStream<QList<ChannelData>> LiveQueries::watchRecentChannels(qint64 limit, QSet<QString> excluded) {
    // The exclusion list is bound first and the limit last, matching their places in the text.
    return watchRows<ChannelData>(db_, tableBit(tables::channels),
                                  QByteArray("SELECT * FROM channels WHERE last_watched IS NOT NULL AND ") +
                                      kShownChannelsOutside + " ORDER BY last_watched DESC, name LIMIT ?",
                                  {idList(excluded), limit});
}
