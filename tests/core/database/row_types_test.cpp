/*
 * Checks the row classes, the partial-row companions and the table metadata of the database layer
 * through their text, JSON, column map, equality, integrity and CREATE TABLE forms. The plain TEST
 * cases work on values in memory and open no database. The TEST_F cases at the end take db from
 * the DatabaseTest fixture, let runTask finish each task and return its result or throw its error,
 * then check what SQLite stored. Many expected strings are written out whole, so a new column,
 * another column order or a changed word breaks them.
 */
#include "database_fixture.h"
#include "core/database/guide_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/database/social_queries.h"

#include <QJsonDocument>

namespace {
// No time zone is given, so both are local times and print without a suffix; the same clock time
// built with Qt::UTC prints with a trailing Z.
const QDateTime kStart(QDate(2025, 1, 31), QTime(20, 0));
const QDateTime kEnd(QDate(2025, 1, 31), QTime(20, 30));
} // namespace

TEST(RowTypes, StringFormsOfRowsAndPartialRows) {
    const EpgProgramData row{3, "1042", "News", std::nullopt, kStart, kEnd, 2};
    EXPECT_EQ(row.toString(), "EpgProgramData(id: 3, channelId: 1042, title: News, description: null, "
                              "startTime: 2025-01-31 20:00:00.000, endTime: 2025-01-31 20:30:00.000, profileId: 2)");
    // A row prints a missing value as null, but a companion prints Value.absent(), meaning that
    // the column is left out of the statement.
    EXPECT_EQ(EpgProgramsCompanion::insert("1042", "News", kStart, kEnd).toString(),
              "EpgProgramsCompanion(id: Value.absent(), channelId: Value(1042), title: Value(News), "
              "description: Value.absent(), startTime: Value(2025-01-31 20:00:00.000), "
              "endTime: Value(2025-01-31 20:30:00.000), profileId: Value.absent())");
    // The channels key is the pair id and profile_id, so no column stands for SQLite's row number
    // and the companion has a separate rowid field.
    EXPECT_TRUE(ChannelsCompanion::insert("1", "A", "u", "c").toString().endsWith("rowid: Value.absent())"));

    struct RealCase {
        double value;
        const char* text;
    };
    // Whole numbers must keep their ".0", so 8.0 gives "8.0" and not "8". The comma in the search
    // pattern closes the number: "rating: 7.25," would not match "rating: 7.250000,".
    for (const auto& c : std::vector<RealCase>{{8.0, "8.0"}, {7.25, "7.25"}, {0.1, "0.1"}, {-3.0, "-3.0"}}) {
        SeriesItemData s;
        s.rating = c.value;
        EXPECT_TRUE(s.toString().contains(QStringLiteral("rating: %1,").arg(c.text))) << s.toString().toStdString();
    }
    EXPECT_EQ(rowsupport::format(QDateTime(QDate(2025, 1, 31), QTime(20, 0), Qt::UTC)), "2025-01-31 20:00:00.000Z");
}

TEST(RowTypes, PasswordNeverShowsInTextJsonOrIntegrityMessages) {
    ProfileData p{1, "Home", "http://h", "user", "hunter2", "xtream", "", true, kStart};
    EXPECT_FALSE(p.toString().contains("hunter2"));
    EXPECT_TRUE(p.toString().contains("password: ****"));
    EXPECT_EQ(p.toJson().value("password").toString(), "****");
    // Only the text and JSON forms are masked; the field itself keeps the real value, which the
    // database layer needs.
    EXPECT_EQ(p.copyWith(QString("other")).password, "other");
    EXPECT_TRUE(p.copyWith(std::nullopt, false).isActive == false);

    ProfilesCompanion c = ProfilesCompanion::insert("Home", "http://h", "user", "hunter2");
    // Making url absent again is what causes the failure. The message quotes the text passed as
    // the fourth argument, so the password stays out of it only because toString() masks it.
    c.url = Value<QString>();
    try {
        integrity::ensure(ProfilesCompanion::table(), c.toColumns(), true, c.toString());
        FAIL();
    } catch (const InvalidDataException& e) {
        EXPECT_EQ(e.message(),
                  "Sorry, ProfilesCompanion(id: Value.absent(), name: Value(Home), url: Value.absent(), "
                  "username: Value(user), password: Value(****), profileType: Value.absent(), "
                  "macAddress: Value.absent(), isActive: Value.absent(), createdAt: Value.absent()) "
                  "cannot be used for that because: \n• url: This value was required, but isn't present\n");
    }
}

TEST(RowTypes, IntegrityCheckOnInsertAndUpdate) {
    struct Case {
        const char* name;
        SubProfilesCompanion value;
        bool isInserting;
        QList<VerificationFailure> expected;
    };
    SubProfilesCompanion nullName = SubProfilesCompanion::insert(1, "x", "fox");
    // insert() had filled in the name; assigning an empty Value takes it out again. That is an
    // error for an insert but not for an update, which may leave columns untouched.
    nullName.name = Value<QString>(); // absent
    // Left as constructed, so each column is absent. The check reports the three required ones in
    // column order and by field name, profileId rather than profile_id.
    SubProfilesCompanion presentNull;
    const std::vector<Case> cases{
        {"complete insert", SubProfilesCompanion::insert(1, "Ana", "fox"), true, {}},
        {"absent name on insert", nullName, true, {{"name", integrity::kRequired}}},
        {"absent name on update", nullName, false, {}},
        {"empty insert",
         presentNull,
         true,
         {{"profileId", integrity::kRequired}, {"name", integrity::kRequired}, {"avatarId", integrity::kRequired}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(integrity::check(SubProfilesCompanion::table(), c.value.toColumns(), c.isInserting), c.expected);
    }
    // A present null in a NOT NULL column fails either way, with the same words.
    ProfilesCompanion p = ProfilesCompanion::insert("a", "u", "x", "p");
    // The map is rebuilt entry by entry because the companion's own fields are not used to hold a
    // null here. Index and name are kept, so the check still finds the column; only the value of
    // "name" becomes null.
    const ColumnMap withNull = [&] {
        ColumnMap m = p.toColumns();
        ColumnMap out;
        for (const auto& e : m.entries()) out.add(e.index, e.name, qstrcmp(e.name, "name") == 0 ? SqlValue{} : e.value);
        return out;
    }();
    for (bool inserting : {true, false}) {
        const auto failures = integrity::check(ProfileData::table(), withNull, inserting);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures[0], (VerificationFailure{"name", integrity::kNotNullable}));
    }
    // friend_codes' integer key is not required: SQLite gives the next row number.
    EXPECT_TRUE(
        integrity::check(FriendCodeData::table(), FriendCodesCompanion{.code = "K"}.toColumns(), true).isEmpty());
}

TEST(RowTypes, ColumnMapsEqualityAndHash) {
    ChannelData ch{"1", "A", "u", std::nullopt, "c", QString("e"), false, std::nullopt, 0};
    // An empty optional is left out of the map instead of being stored as null, and a bool becomes
    // the integer 0 or 1.
    const ColumnMap m = ch.toColumns();
    EXPECT_FALSE(m.contains("logo_url"));
    EXPECT_FALSE(m.contains("last_watched"));
    EXPECT_EQ(*m.value("is_favorite"), SqlValue(qint64(0)));

    const auto byInsertForm = ChannelsCompanion::insert("1", "A", "u", "c");
    const ChannelsCompanion byGeneralForm{.id = "1", .name = "A", .streamUrl = "u", .categoryId = "c"};
    EXPECT_EQ(byInsertForm, byGeneralForm);
    // Equal values must have equal hashes or QHash lookups would miss them. Unequal values may
    // collide, so no test demands different hashes.
    EXPECT_EQ(qHash(byInsertForm), qHash(byGeneralForm));
    EXPECT_NE(byInsertForm, ChannelsCompanion::insert("1", "B", "u", "c"));

    ChannelData other = ch;
    EXPECT_EQ(ch, other);
    EXPECT_EQ(qHash(ch), qHash(other));
    other.isFavorite = true;
    EXPECT_NE(ch, other);
}

TEST(RowTypes, CreateTableStatements) {
    EXPECT_EQ(ProfileData::table().createTableStatement(),
              "CREATE TABLE IF NOT EXISTS \"profiles\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
              "\"name\" TEXT NOT NULL, \"url\" TEXT NOT NULL, \"username\" TEXT NOT NULL, \"password\" TEXT NOT NULL, "
              "\"profile_type\" TEXT NOT NULL DEFAULT 'xtream', \"mac_address\" TEXT NOT NULL DEFAULT '', "
              "\"is_active\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_active\" IN (0, 1)), "
              "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));");
    // A key of several columns goes into a clause at the end, while the AUTOINCREMENT key of
    // profiles stays in its column. SQLite has no built-in krv_profile(), so an insert that omits
    // profile_id needs it registered on its connection.
    EXPECT_TRUE(ChannelData::table().createTableStatement().endsWith(
        "\"profile_id\" INTEGER NOT NULL DEFAULT (krv_profile()), PRIMARY KEY (\"id\", \"profile_id\"));"));
    EXPECT_TRUE(FriendCodeData::table().createTableStatement().endsWith(", PRIMARY KEY (\"sub_profile_id\"));"));
}

TEST(RowTypes, TableInfoObjects) {
    // The names and columns are fixed metadata, so no connection is needed.
    $SeasonProgressTableTable info(nullptr);
    EXPECT_EQ(info.actualTableName(), "season_progress_table");
    EXPECT_EQ(info.aliasedName(), "season_progress_table");
    // In an SQLite upsert, "excluded" names the row that could not be inserted. The alias must
    // reach the columns too, or they would refer to the stored row.
    const auto excluded = info.createAlias("excluded");
    EXPECT_EQ(excluded.aliasedName(), "excluded");
    EXPECT_EQ(excluded.$columns().first().tableName(), "excluded");
    EXPECT_EQ(info.$columns().size(), 6);
    ASSERT_EQ($FriendCodesTable(nullptr).$primaryKey().size(), 1);
    EXPECT_EQ($FriendCodesTable(nullptr).$primaryKey().first().name(), "sub_profile_id");
}

TEST_F(DatabaseTest, StoredValuesReadBackByKind) {
    // created_at is filled by SQLite in whole seconds, so the bounds taken around the insert are
    // whole seconds too.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 id =
        runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("P", "http://h", "u", "__SECURED__")));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const auto p = runTask(db->providerProfiles().getProfileById(id));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->profileType, "xtream");
    EXPECT_EQ(p->macAddress, "");
    EXPECT_FALSE(p->isActive);
    EXPECT_GE(p->createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(p->createdAt.toSecsSinceEpoch(), after);
    EXPECT_EQ(p->createdAt.timeSpec(), Qt::LocalTime);

    // An instant keeps whole seconds; JSON gives milliseconds.
    const QDateTime withMs(QDate(2025, 6, 1), QTime(20, 15, 30, 750));
    runTask(
        db->guide().replaceEpgForChannel("9", {EpgProgramsCompanion::insert("9", "T", withMs, withMs.addSecs(60))}));
    const auto rows = runTask(db->selectAll<EpgProgramData>());
    ASSERT_EQ(rows.size(), 1);
    // 20:15:30.750 comes back as 20:15:30, and the JSON number therefore ends in 000, not 750.
    EXPECT_EQ(rows[0].startTime.time(), QTime(20, 15, 30));
    EXPECT_EQ(rows[0].toJson().value("startTime").toInteger(), withMs.toSecsSinceEpoch() * 1000);
    // All seven fields appear, so the null description keeps its key in JSON, unlike in
    // toColumns().
    EXPECT_EQ(rows[0].toJson().keys().size(), 7);

    // A flag stored as 2 outside the system reads as true; NULL in a NOT NULL field fails the mapping.
    runTask(db->customStatement("INSERT INTO channels (id, name, stream_url, category_id, is_favorite) "
                                "VALUES ('x', 'n', 'u', 'c', 1)"));
    // The column's CHECK admits only 0 and 1, so the update to 2 would fail without this.
    runTask(db->customStatement("PRAGMA ignore_check_constraints = 1"));
    runTask(db->customStatement("UPDATE channels SET is_favorite = 2"));
    EXPECT_TRUE(runTask(db->live().getChannelsPaginated(std::nullopt, 0)).first().isFavorite);
    // The SQL itself is valid; the error arises while the result is turned into ChannelData and
    // reaches the caller through runTask.
    EXPECT_THROW(runTask(db->run([](DatabaseConnection& c) {
                     return c.selectRows<ChannelData>("SELECT id, NULL AS name FROM channels");
                 })),
                 DatabaseStateException);
}

TEST_F(DatabaseTest, EmptyPartialRowUpdatesNothing) {
    // With this row present, a count of 0 below means that nothing was written, not that no row
    // matched.
    runTask(db->social().insertFriend(FriendsCompanion::insert(1, "C", "Bo")));
    const qint64 changed =
        runTask(db->run([](DatabaseConnection& c) { return c.update(FriendsCompanion{}, "id = 1"); }));
    EXPECT_EQ(changed, 0);
    // Every table has a required column, so an empty insert is refused before any SQL.
    EXPECT_THROW(runTask(db->insertRow(FriendsCompanion{})), InvalidDataException);
}
