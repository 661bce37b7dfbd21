#include "core/database/schema.h"

#include "core/database/search_index.h"

#include "core/database/database_connection.h"
#include "core/database/tables.h"
#include "core/database/unfinished_load.h"
#include "platform/log.h"

#include <initializer_list>

#include <sqlite3.h>

namespace {

void createTables(DatabaseConnection& c, std::initializer_list<int> ordinals) {
    for (int t : ordinals) c.executeRaw(tables::definition(t).createTableStatement().toUtf8());
}

QByteArray addColumnStatement(int table, const char* column) {
    const TableDef& def = tables::definition(table);
    for (int i = 0; i < def.columnCount; ++i) {
        const ColumnDef& col = def.columns[i];
        if (qstrcmp(col.sqlName, column) != 0) continue;
        QByteArray sql = QByteArray("ALTER TABLE ") + def.sqlName + " ADD COLUMN \"" + col.sqlName + "\" " +
                         col.sqlType().toUtf8() + (col.nullable ? " NULL" : " NOT NULL");
        if (col.defaultSql) sql += QByteArray(" DEFAULT ") + col.defaultSql;
        return sql;
    }
    Q_UNREACHABLE();
}

// A statement whose failure is passed over (the column or table may already be there).
template <class F>
void guarded(F&& statement, const char* logLabel = nullptr) {
    try {
        statement();
    } catch (const std::exception& e) {
        if (logLabel)
            klog::line(QStringLiteral("[DB] ") + QLatin1String(logLabel) + QStringLiteral(": ") +
                       QString::fromUtf8(e.what()));
    }
}

// One upgrade step and its version number commit together, so a step that fails halfway leaves the file
// as it was before it and the next start runs it again.
template <class F>
void step(DatabaseConnection& c, int version, F&& body) {
    c.transaction([&] {
        body();
        c.setUserVersion(version);
    });
}

QStringList columnsOf(DatabaseConnection& c, const QByteArray& table) {
    QStringList out;
    for (const auto& row : c.select("SELECT name FROM pragma_table_info(?)", {QString::fromLatin1(table)}))
        out << row.readString("name");
    return out;
}

// The catalogue tables gain the profile each row belongs to, in their key: two profiles of one panel hold the
// same ids. Rows stored before were written by whichever profile refreshed last; they go to the active one
// (a profile's next whole-list refresh drops what its provider does not list, its digest being forgotten
// here). The guide is a cache of a day and starts again empty.
void keyCatalogueByProfile(DatabaseConnection& c) {
    using namespace tables;
    const auto active = c.select("SELECT IFNULL((SELECT id FROM profiles WHERE is_active = 1 ORDER BY id LIMIT 1), "
                                 "0) AS p");
    const qint64 profile = active.empty() ? 0 : active.front().readInt("p");
    for (int table : {channels, vodItems, seriesItems}) {
        const TableDef& def = definition(table);
        const QByteArray name = def.sqlName;
        const QByteArray next = name + "_keyed";
        QByteArray create = def.createTableStatement().toUtf8();
        create.replace('"' + name + '"', '"' + next + '"');
        c.executeRaw(create);
        const QStringList stored = columnsOf(c, name);
        QByteArray columns;
        for (int i = 0; i < def.columnCount; ++i) {
            const QByteArray column = def.columns[i].sqlName;
            if (column == "profile_id" || !stored.contains(QString::fromLatin1(column))) continue;
            columns += '"' + column + "\", ";
        }
        c.execute("INSERT INTO \"" + next + "\" (" + columns + "profile_id) SELECT " + columns + "? FROM \"" + name +
                      '"',
                  {profile});
        // Its indexes and search triggers go with it; the opening makes them again over the new table.
        c.executeRaw("DROP TABLE \"" + name + '"');
        c.executeRaw("ALTER TABLE \"" + next + "\" RENAME TO \"" + name + '"');
        c.executeRaw("DROP TABLE IF EXISTS fts_" + name);
    }
    c.executeRaw("DROP TABLE IF EXISTS epg_programs");
    createTables(c, {epgPrograms});
    c.executeRaw("DROP TABLE IF EXISTS catalogue_digests");
}

void upgrade(DatabaseConnection& c, int from) {
    using namespace tables;
    if (from < 2) step(c, 2, [&] { c.executeRaw(addColumnStatement(seriesItems, "last_watched")); });
    if (from < 3) step(c, 3, [&] { createTables(c, {subProfiles, subProfileFavorites, subProfileHistory}); });
    if (from < 4) {
        step(c, 4, [&] {
            guarded([&] {
                c.executeRaw("ALTER TABLE sub_profile_history ADD COLUMN content_name TEXT NOT NULL DEFAULT ''");
            });
            guarded([&] { c.executeRaw("ALTER TABLE sub_profile_history ADD COLUMN content_cover TEXT"); });
            guarded([&] {
                c.executeRaw(
                    "ALTER TABLE sub_profile_history ADD COLUMN total_watched_seconds INTEGER NOT NULL DEFAULT 0");
            });
        });
    }
    if (from < 5) step(c, 5, [&] { createTables(c, {friends, friendCodes, friendActivities, friendRecommendations}); });
    if (from < 6) {
        step(c, 6, [&] {
            guarded([&] { createTables(c, {challenges}); }, "migration challenges");
            guarded([&] { createTables(c, {seasonProgress}); }, "migration seasonProgress");
            guarded([&] { createTables(c, {ownedCosmetics}); }, "migration ownedCosmetics");
            guarded([&] { createTables(c, {friendStats}); }, "migration friendStats");
            guarded([&] { c.executeRaw("ALTER TABLE friends ADD COLUMN is_demo INTEGER NOT NULL DEFAULT 0"); },
                    "migration friends.is_demo");
        });
    }
    if (from < 7) step(c, 7, [&] { keyCatalogueByProfile(c); });
}

// Creation times once stored as ISO 8601 text become Unix seconds. A text SQLite's date functions cannot
// read is left as it is (converting it would break the NOT NULL column and stop every open) and logged.
void convertTextCreationTimes(DatabaseConnection& c, const char* table) {
    const QByteArray t(table);
    c.execute("UPDATE " + t +
              " SET created_at = CAST(strftime('%s', created_at) AS INTEGER) "
              "WHERE typeof(created_at) = 'text' AND strftime('%s', created_at) IS NOT NULL");
    const auto rows = c.select("SELECT count(*) AS n FROM " + t + " WHERE typeof(created_at) = 'text'");
    const qint64 left = rows.empty() ? 0 : rows.front().readInt("n");
    if (left > 0)
        klog::line(QStringLiteral("[DB] created_at of %1: %2 row(s) left as text, not a readable date")
                       .arg(QLatin1String(table))
                       .arg(left));
}

struct IndexDef {
    const char* sql;
    const char* logLabel; // guarded indexes: logged and passed over on failure
};

const IndexDef kIndexes[] = {
    {"CREATE INDEX IF NOT EXISTS idx_channels_category ON channels (profile_id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_vod_category ON vod_items (profile_id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_series_category ON series_items (profile_id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_channels_last_watched ON channels (profile_id, last_watched) WHERE last_watched "
     "IS NOT NULL",
     nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_channels_fav ON channels (is_favorite) WHERE is_favorite = 1", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_vod_fav ON vod_items (is_favorite) WHERE is_favorite = 1", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_series_fav ON series_items (is_favorite) WHERE is_favorite = 1", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_epg_channel_time ON epg_programs (profile_id, channel_id, start_time)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_history_subprofile ON sub_profile_history (sub_profile_id, last_watched)",
     nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_spfav_subprofile ON sub_profile_favorites (sub_profile_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_friends_subprofile ON friends (sub_profile_id, status)", nullptr},
    {"CREATE UNIQUE INDEX IF NOT EXISTS idx_friend_codes_code ON friend_codes (code)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_friend_activities_friend ON friend_activities (friend_id, created_at)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_friend_recs_to ON friend_recommendations (to_friend_id, is_read)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_challenges_type ON challenges (type, expires_at)", "index challenges"},
    {"CREATE INDEX IF NOT EXISTS idx_friend_stats_friend ON friend_stats_table (friend_id)", "index friend_stats"},
    {"CREATE INDEX IF NOT EXISTS idx_owned_cosmetics_type ON owned_cosmetics (cosmetic_type)", "index owned_cosmetics"},
    // The screens' orders over a large catalogue: pages by name then id (of all categories, or of one;
    // the category in the name index lets a page counted out by offset skip hidden categories without
    // reading the rows), continue-watching by position, recent series by time. Made when missing at every
    // open, so a file of any schema version gets them without a version change.
    {"CREATE INDEX IF NOT EXISTS idx_channels_name ON channels (profile_id, name, id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_vod_name ON vod_items (profile_id, name, id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_series_name ON series_items (profile_id, name, id, category_id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_channels_category_name ON channels (profile_id, category_id, name, id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_vod_category_name ON vod_items (profile_id, category_id, name, id)", nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_series_category_name ON series_items (profile_id, category_id, name, id)",
     nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_vod_last_position ON vod_items (profile_id, last_position) WHERE last_position > "
     "0",
     nullptr},
    {"CREATE INDEX IF NOT EXISTS idx_series_last_watched ON series_items (profile_id, last_watched) WHERE last_watched "
     "IS NOT NULL",
     nullptr},
    // A profile's channels in the table's order, for a refresh over its stored rows: it reads them without
    // walking the other profiles' rows, in the order they lie in the file.
    {"CREATE INDEX IF NOT EXISTS idx_channels_profile ON channels (profile_id)", nullptr},
};

bool diskFull(const std::exception& e) {
    const auto* sqlite = dynamic_cast<const SqliteException*>(&e);
    return sqlite && (sqlite->code() & 0xff) == SQLITE_FULL;
}

void beforeOpen(DatabaseConnection& c) {
    // Before the indexes: a load's rows taken back here need not be indexed first.
    if (!unfinished_load::takeBackAll(c)) c.noteShortOfRoom();
    convertTextCreationTimes(c, "profiles");
    convertTextCreationTimes(c, "sub_profiles");
    for (const auto& index : kIndexes) {
        if (index.logLabel) {
            guarded([&] { c.executeRaw(index.sql); }, index.logLabel);
            continue;
        }
        try {
            c.executeRaw(index.sql);
        } catch (const std::exception& e) {
            // A missing index only slows the reads that would use it (a load that failed on a full disk set it
            // aside); on a disk still full it is made at a later opening, and the stored rows stay readable.
            if (!diskFull(e)) throw;
            c.noteShortOfRoom();
            klog::line(QStringLiteral("[DB] An index is left to a later start, the disk is full: ") +
                       QString::fromUtf8(e.what()));
        }
    }
    search_index::ensure(c);
}

} // namespace

namespace schema {

void openAndMigrate(DatabaseConnection& c) {
    const int stored = c.userVersion();
    if (stored == 0) {
        c.transaction([&] {
            for (int t = 0; t < tables::count; ++t) createTables(c, {t});
        });
    } else if (stored < kVersion) {
        upgrade(c, stored);
    }
    beforeOpen(c);
    if (c.userVersion() != kVersion) c.setUserVersion(kVersion);
}

} // namespace schema
