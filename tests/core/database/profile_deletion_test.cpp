// What deleting a provider profile leaves in the file: none of its rows, whatever table holds them, and the
// other profile's rows, indexes and searches as they were.

#include "database_fixture.h"
#include "core/catalogue/catalogue_digest.h"
#include "core/database/game_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/database/unfinished_load.h"

#include <QRegularExpression>

#include <map>

namespace {

using C = DatabaseConnection;

// What one profile owns, by the kind of key that names it.
struct Owned {
    qint64 profile = 0;
    QList<qint64> viewers;
    QList<qint64> friends;
};

// Rows of `profile` in every table that can hold one: `many` channels and movies (a large catalogue goes with
// its indexes set aside), a favourite of each kind, a finished movie, a programme, a digest, an unfinished load,
// and a viewer with a favourite, a history row, a friend code, a friend with statistics, an activity and a
// recommendation.
Owned fill(AppDatabase& db, qint64 profile, const QString& tag, int many) {
    return runTask(db.transaction([profile, tag, many](C& c) {
        Owned owned{profile, {}, {}};
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "INSERT INTO channels (id, name, stream_url, category_id, is_favorite, profile_id) "
                  "SELECT i, ? || ' chaîne ' || i, 'http://h/' || i, 'c', i = 1, ? FROM n",
                  {qint64(many), tag, profile});
        c.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO vod_items (id, name, stream_url, category_id, container_extension, is_favorite, "
            "duration_secs, last_position, profile_id) "
            "SELECT i, ? || ' film ' || i, 'http://h/m' || i, 'c', 'mp4', i = 1, 100, IIF(i = 2, 90, 0), ? FROM n",
            {qint64(many), tag, profile});
        c.execute(
            "INSERT INTO series_items (id, name, category_id, is_favorite, profile_id) VALUES ('1', ?, 'c', 1, ?)",
            {tag + " série", profile});
        c.execute("INSERT INTO epg_programs (channel_id, title, start_time, end_time, profile_id) "
                  "VALUES ('1', ?, 0, 3600, ?)",
                  {tag + " journal", profile});
        catalogue_digest::store(c, "channels", profile, "digest");
        unfinished_load::begin(c, "channels", profile);

        c.execute("INSERT INTO sub_profiles (profile_id, name, avatar_id) VALUES (?, ?, 'a')", {profile, tag});
        const qint64 viewer = c.lastInsertRowId();
        owned.viewers << viewer;
        c.execute(
            "INSERT INTO sub_profile_favorites (sub_profile_id, content_id, content_type) VALUES (?, '1', 'live')",
            {viewer});
        c.execute("INSERT INTO sub_profile_history (sub_profile_id, content_id, content_type) VALUES (?, '1', 'vod')",
                  {viewer});
        c.execute("INSERT INTO friend_codes (sub_profile_id, code) VALUES (?, ?)", {viewer, "KRV-" + tag});
        c.execute("INSERT INTO friends (sub_profile_id, friend_code, friend_name, status, is_demo) "
                  "VALUES (?, 'KRV-DEMO', 'StreamMaster42', 'accepted', 1)",
                  {viewer});
        const qint64 buddy = c.lastInsertRowId();
        owned.friends << buddy;
        c.execute("INSERT INTO friend_stats_table (friend_id, week_minutes, is_demo) VALUES (?, 420, 1)", {buddy});
        c.execute("INSERT INTO friend_activities (friend_id, activity_type, content_id, content_type) "
                  "VALUES (?, 'watched', '1', 'vod')",
                  {buddy});
        c.execute("INSERT INTO friend_recommendations (from_sub_profile_id, to_friend_id, content_id, content_type, "
                  "content_name) VALUES (?, ?, '1', 'vod', 'Film')",
                  {viewer, buddy});
        return owned;
    }));
}

// Every (table, key column) of the file whose column names a profile, a viewer or a friend, found by its name
// as a new table's would be.
struct Key {
    QString table;
    QString column;
};
QList<Key> keyColumns(RawDb& raw) {
    static const QRegularExpression keyName("(profile_id|friend_id)$");
    QList<Key> keys;
    for (const QString& table : raw.tables())
        for (const QString& column : raw.columnsOf(table))
            if (keyName.match(column).hasMatch()) keys.append({table, column});
    return keys;
}

// The ids of `owned` that `column` holds.
QString idsFor(const QString& column, const Owned& owned) {
    const auto joined = [](const QList<qint64>& ids) {
        QStringList out;
        for (const qint64 id : ids) out << QString::number(id);
        return out.join(',');
    };
    if (column.endsWith("friend_id")) return joined(owned.friends);
    if (column.endsWith("sub_profile_id")) return joined(owned.viewers);
    return QString::number(owned.profile);
}

qint64 rowsOf(RawDb& raw, const Key& key, const Owned& owned) {
    return raw.number(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" IN (%3)")
                          .arg(key.table, key.column, idsFor(key.column, owned)));
}

} // namespace

// A profile's deletion takes every row of it, in whichever table holds one (the tables are read from the file, so
// one added later is caught: the fixture must give it a row), and leaves the other profile's rows, indexes and
// search as they were; the game's counts drop to the profiles that remain, a file's rows of a profile deleted
// before left out.
TEST_F(DatabaseTest, ADeletedProfileLeavesNoRowAndTheGameCountsOnlyTheOthers) {
    struct Case {
        const char* what;
        int many; // rows of the deleted profile's channels and movies
        int kept; // rows of the other's
    } cases[] = {
        {"small catalogues", 3, 3},
        {"a large catalogue beside a small one", 2500, 3},
        {"a large catalogue alone in its table", 2500, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.reset();
        ASSERT_TRUE(QDir(QFileInfo(dbPath()).absolutePath()).removeRecursively());
        reopen();
        const qint64 gone =
            runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Panel", "http://a", "u", "p")));
        const qint64 kept =
            runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Liste", "http://b", "u", "p")));
        const Owned mine = fill(*db, gone, "A", test.many);
        const Owned other = fill(*db, kept, "B", std::max(test.kept, 2));
        if (test.kept == 0)
            runTask(db->customStatement("DELETE FROM channels WHERE profile_id <> " + QByteArray::number(gone)));
        // A favourite of a profile deleted by an older version, whose rows stayed.
        runTask(db->customStatement("INSERT INTO series_items (id, name, category_id, is_favorite, profile_id) "
                                    "VALUES ('old', 'Ancienne', 'c', 1, 999)"));
        runTask(db->providerProfiles().setActiveProfile(kept));
        EXPECT_EQ(runTask(db->game().countFavorites()), test.kept == 0 ? 5 : 6);
        EXPECT_EQ(runTask(db->game().countFinishedMovies()), 2);

        QList<Key> keys;
        QStringList indexes;
        std::map<QString, qint64> before;
        {
            RawDb raw(dbPath());
            keys = keyColumns(raw);
            ASSERT_GE(keys.size(), 10);
            indexes = raw.indexes();
            indexes.sort();
            for (const Key& key : keys) {
                EXPECT_GT(rowsOf(raw, key, mine), 0) << key.table.toStdString() << "." << key.column.toStdString()
                                                     << ": the fixture writes no row of the deleted profile there";
                before[key.table + '.' + key.column] = rowsOf(raw, key, other);
            }
        }

        EXPECT_EQ(runTask(db->providerProfiles().deleteProfileById(gone)), 1);

        RawDb raw(dbPath());
        for (const Key& key : keys) {
            const std::string name = (key.table + '.' + key.column).toStdString();
            EXPECT_EQ(rowsOf(raw, key, mine), 0) << name;
            EXPECT_EQ(rowsOf(raw, key, other), before[key.table + '.' + key.column]) << name;
        }
        EXPECT_EQ(raw.number(QStringLiteral("SELECT count(*) FROM profiles WHERE id = %1").arg(gone)), 0);
        QStringList after = raw.indexes();
        after.sort();
        EXPECT_EQ(after, indexes);
        EXPECT_EQ(raw.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(runTask(db->game().countFavorites()), test.kept == 0 ? 2 : 3);
        EXPECT_EQ(runTask(db->game().countFinishedMovies()), 1);
        // The other profile's names are still found through the search index.
        if (test.kept > 0) { EXPECT_EQ(runTask(db->live().searchChannels("B chaîne", {})).size(), test.kept); }
        const auto searchable = runTask(db->customSelect("SELECT count(*) AS n FROM sqlite_master WHERE name IN "
                                                         "('fts_channels', 'fts_vod_items', 'fts_series_items')"));
        EXPECT_EQ(searchable.front().readInt("n"), 3);
    }
}
