/*
 * Checks the backup service from end to end: it writes favourites, ratings, hidden categories and
 * preferences to JSON files, then lists, restores and deletes them, with a real database and
 * preference store in a temporary folder. The fixture owns the data root, the clock and both
 * stores. The tests alter these or put files in the backups folder, then call the service through
 * runTask and look at what is stored. Refusals are checked from two sides: failureOf gives the
 * message, and a Snapshot taken before is compared with one taken after, so a half-done restore
 * shows up.
 */
#include "core/backup/backup_exception.h"
#include "core/backup/backup_service.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/gamification/challenge_service.h"
#include "core/parental/parental_control.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/hidden_ids.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads stand
// in the global one and not in the unnamed namespace below. They make a failed comparison of
// strings or restore results readable.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const BackupRestoreResult& r, std::ostream* os) {
    *os << "{ch " << r.channels << ", vod " << r.vod << ", series " << r.series << ", ratings " << r.ratings
        << ", prefs " << r.preferences << ", skipped " << r.skipped << ", locked skipped " << r.lockedCategoriesSkipped
        << "}";
}

namespace {

// What a restore may touch: the favourite flags of the three tables and every stored preference.
struct Snapshot {
    // Sorted by id in the query that fills it, so two snapshots compare equal whatever order the
    // flags were set in.
    QStringList favorites;
    QVariantMap preferences;
    // Member by member: a flag or a preference that was added, lost or changed makes two snapshots
    // differ.
    bool operator==(const Snapshot&) const = default;
};

// The message of the BackupException a call ends with.
template <class Call>
QString failureOf(Call call) {
    // Another type of exception is not caught here and fails the test by itself. A call that ends
    // normally gives a text that matches none of the expected messages, so a missing refusal fails
    // the comparison too.
    try {
        call();
    } catch (const BackupException& e) { return e.message(); }
    return QStringLiteral("(no failure)");
}

} // namespace

// Real SQLite file and preferences file in an empty data root, a fake clock at 2025-03-05 09:07:12, and a
// small catalogue: channels c1 to c3, movies v1 and v2, series s1.
class BackupTest : public ::testing::Test {
protected:
    // The root is set before the database and the service are made, so that what they open lies in
    // the temporary folder. The database and the service share one fake clock, which makes file
    // names and creation times exact.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 5), QTime(9, 7, 12)));
        db = std::make_shared<AppDatabase>(clock);
        prefs = std::make_shared<PreferencesStore>(QDir(dir.path()).filePath("AppData/preferences.json"));
        service = std::make_unique<BackupService>(db, prefs, clock);
        // The rows are inserted without is_favorite, so they start unmarked. The ids begin with c,
        // v or s, which tells the three tables apart once favorites() merges them.
        runTask(
            db->customStatement("INSERT INTO channels (id, name, stream_url, category_id) VALUES "
                                "('c1', 'Alpha', 'u', 'x'), ('c2', 'Beta', 'u', 'x'), ('c3', 'Gamma', 'u', 'x');"
                                "INSERT INTO vod_items (id, name, stream_url, category_id, container_extension) VALUES "
                                "('v1', 'Film', 'u', 'x', 'mkv'), ('v2', 'Other', 'u', 'x', 'mkv');"
                                "INSERT INTO series_items (id, name, category_id) VALUES ('s1', 'Show', 'x');"));
    }
    // Pending events are delivered while the service and database still exist. Both are then let
    // go before the root is reset, and the temporary folder itself is removed later, with the
    // fixture's members.
    void TearDown() override {
        drainEvents();
        service.reset();
        db.reset();
        Folders::setRoot({});
    }

    QString folder() const { return dir.path() + "/Documents/korvalune_backups"; }
    // Puts a hand-written file where the service keeps its backups. Truncating lets one name be
    // used again with another text, and the file is closed on return, so the caller's next step
    // reads the full text.
    QString file(const QString& name, const QByteArray& text) {
        QDir().mkpath(folder());
        const QString path = folder() + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        return path;
    }
    // A file that cannot be opened is recorded as a failure and read as empty. EXPECT is used
    // because ASSERT cannot be placed in a function that returns a value.
    static QByteArray contents(const QString& path) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        return in.readAll();
    }
    // The ORDER BY applies to the whole union and not to its last part: with v1, s1 and c1 marked
    // the result is c1, s1, v1.
    QStringList favorites() {
        QStringList ids;
        for (const auto& row :
             runTask(db->customSelect("SELECT id FROM channels WHERE is_favorite = 1 UNION ALL "
                                      "SELECT id FROM vod_items WHERE is_favorite = 1 UNION ALL "
                                      "SELECT id FROM series_items WHERE is_favorite = 1 ORDER BY id")))
            ids << row.readString("id");
        return ids;
    }
    // Reads the flags from the database and the values through the fixture's current store, so a
    // test that replaces prefs gets snapshots of the new one.
    Snapshot snapshot() {
        Snapshot s{favorites(), {}};
        for (const QString& key : prefs->keys()) s.preferences.insert(key, prefs->value(key));
        return s;
    }
    // Keeps the order the service gives, so comparing with a list checks the sorting as well as
    // the selection.
    QStringList listed() {
        QStringList paths;
        for (const auto& info : runTask(service->listBackups())) paths << info.path;
        return paths;
    }
    // Each call overwrites the same restore.json in the backups folder, so that file is also a
    // candidate for listBackups afterwards.
    BackupRestoreResult restore(const QByteArray& text, bool pinVerified = false) {
        return runTask(service->restoreBackup(file("restore.json", text), pinVerified));
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<PreferencesStore> prefs;
    std::unique_ptr<BackupService> service;
};

// Two backups within the same second must get two names: the second takes the suffix _2 and the
// first keeps its bytes. The listing is then checked for its order and for the files it must pass
// over.
TEST_F(BackupTest, AnEmptyStoreGivesTheGoldenFileAndBackupsNeverReplaceEachOther) {
    const QString first = runTask(service->createBackup());
    EXPECT_EQ(first, folder() + "/korvalune_backup_2025-03-05T09-07-12.json");
    EXPECT_EQ(contents(first), Fixtures::fixture("backup/empty_store.json"));

    const QString second = runTask(service->createBackup());
    EXPECT_EQ(second, folder() + "/korvalune_backup_2025-03-05T09-07-12_2.json");
    EXPECT_EQ(contents(first), Fixtures::fixture("backup/empty_store.json"));
    // One second back, so this backup is made last but is the oldest by its time. It has to come
    // last in the list, which shows that the order follows the recorded time and not the order of
    // writing.
    clock->setNow(QDateTime(QDate(2025, 3, 5), QTime(9, 7, 11)));
    const QString earlier = runTask(service->createBackup());
    // Suffix 10 tests that suffixes are compared as numbers. As text, _10 would sort before _2 and
    // the newest-first list would begin with the second backup; the expected list begins with the
    // tenth.
    const QString tenth = file("korvalune_backup_2025-03-05T09-07-12_10.json", contents(first));
    // Three files the list must pass over: JSON whose version is text, a text that is not JSON,
    // and a good backup under another extension. Four of the seven files in the folder remain.
    file("notes.json", "{\"version\": \"one\"}");
    file("broken.json", "{not json");
    file("korvalune_backup_2025-03-05T09-07-13.txt", contents(first));

    const auto infos = runTask(service->listBackups());
    ASSERT_EQ(infos.size(), 4);
    QStringList paths;
    for (const auto& info : infos) paths << info.path;
    EXPECT_EQ(paths, (QStringList{tenth, second, first, earlier}));
    // The time has the form stored in the backup, with milliseconds, while the file name uses
    // dashes and stops at the seconds.
    EXPECT_EQ(infos.at(1), (BackupFileInfo{second, "2025-03-05T09:07:12.000", QFileInfo(second).size(), 0, 0}));
}

// Fills the store with the kinds of data a backup carries, compares the file with a golden one,
// empties the store and restores. The store must then equal what it was, less two entries that a
// backup leaves out.
TEST_F(BackupTest, ABackupCarriesTheUsersChoicesInOrderAndRestoresThem) {
    // c2 is marked before c1, so that the byte comparison with the golden file also pins the order
    // in which the ids are written.
    for (const char* id : {"c2", "c1"}) runTask(db->live().toggleChannelFavorite(id, true));
    runTask(db->catalogue().toggleVodFavorite("v1", true));
    prefs->setInt("user_rating_vod_12_3", 2);
    prefs->setInt("user_rating_series_9", -1);
    // Has the prefix of a rating but holds text. It must be left out with one log line and must
    // not make the backup fail.
    prefs->setString("user_rating_vod_bad", "x");
    hideCategories(*prefs, {"cat1", "cat2"});
    prefs->setString("user_display_name", "Léa \"L\"");
    // The colour has its top bit set, so as a 32-bit int it is negative: 0xFF4A9EFF is stored as
    // -11886849. The sign must survive the way to JSON and back.
    prefs->setInt("accent_color", int(0xFF4A9EFF));
    prefs->setString("theme_mode", "light");
    prefs->setStringList("preferred_regions", {"FR", "EN"});
    prefs->setBool("stealth_mode", true);
    prefs->setBool("parental_enabled", true);

    LogCapture log;
    const QString path = runTask(service->createBackup());
    EXPECT_EQ(contents(path), Fixtures::fixture("backup/populated_store.json"));
    EXPECT_EQ(log.count("[Backup] Rating that is not a whole number left out: user_rating_vod_bad"), 1);
    EXPECT_EQ(log.count("[Backup] Créé: " + path), 1);

    // Taken before the store is emptied. The unreadable rating and the parental switch are removed
    // from the expectation because the backup does not carry them.
    Snapshot expected = snapshot();
    expected.preferences.remove("user_rating_vod_bad");
    expected.preferences.remove("parental_enabled");
    runTask(db->customStatement("UPDATE channels SET is_favorite = 0; UPDATE vod_items SET is_favorite = 0;"));
    // Clearing also removes the active profile. Without one, a restore leaves the hidden
    // categories out, so the id is put back before restoring.
    prefs->clear();
    prefs->setInt("active_profile_id", 1);

    const auto result = runTask(service->restoreBackup(path, false));
    // Two channels, one film, no series and two ratings. The five preferences are the name, the
    // colour, the theme, the regions and the stealth switch; the hidden categories came back too
    // but are not in that number. Nothing was skipped, so the parental switch was not even in the
    // file.
    EXPECT_EQ(result, (BackupRestoreResult{2, 1, 0, 2, 5, 0}));
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(log.count("[Backup] Restauré: 2 ch, 1 vod, 0 series, 2 ratings"), 1);
}

// Mixes good values with unknown keys, wrong types, out-of-range numbers, nulls and a repeated id
// in one file that is valid as a whole. Single bad entries are dropped while the good ones beside
// them are restored.
TEST_F(BackupTest, RestoreTakesOnlyAllowedValuesAndCountsOnlyWhatChanged) {
    // These starting values are what the file tries to replace. The ones it may not touch must
    // still be there afterwards, and stealth_mode already has the file's value, so restoring it is
    // not counted as a change.
    prefs->setBool("parental_enabled", true);
    prefs->setString("app_locale", "fr");
    prefs->setString("theme_mode", "dark");
    hideCategories(*prefs, {"keep"});
    prefs->setStringList(ParentalControl::lockedCategoriesKey(1), {"old"});
    prefs->setBool("stealth_mode", true);
    // Saved the way Windows editors save, with a byte-order mark.
    const QByteArray document = "\xEF\xBB\xBF"
                                R"({
        "favoriteChannelIds": ["c1", "gone", "c1"],
        "favoriteVodIds": null,
        "favoriteSeriesIds": ["s1"],
        "userRatings": {"user_rating_vod_1": 1.9, "user_rating_vod_2": 7.9, "user_rating_x": 1,
                        "user_rating_series_3": -2},
        "hiddenCategoryIds": [],
        "preferences": {"parental_enabled": false, "unknown_key": "x", "app_locale": "xx", "theme_mode": 3,
                        "doh_enabled": null, "stealth_mode": true, "anti_spoiler_enabled": true,
                        "parental_locked_categories": ["a", "b"]}
    })";

    // Without the PIN the locked categories are left out, and the result says so.
    EXPECT_EQ(restore(document), (BackupRestoreResult{1, 0, 1, 2, 1, 8, true}));
    // c1 stands twice in the file and counts once; "gone" has no row and marks nothing. With s1
    // that gives the one channel and one series of the result.
    EXPECT_EQ(favorites(), (QStringList{"c1", "s1"}));
    // The state after the restore without the PIN. A rating of 1.9 is cut to 1, while 7.9 is
    // refused and not brought into range. The empty hidden list in the file does not clear the
    // profile's own. The lock list stays "old", and no key without the profile's suffix appears.
    const struct {
        const char* key;
        QVariant value; // invalid: absent
    } stored[] = {
        {"user_rating_vod_1", 1},
        {"user_rating_series_3", -2},
        {"user_rating_vod_2", {}},
        {"user_rating_x", {}},
        {"parental_enabled", true},
        {"unknown_key", {}},
        {"app_locale", "fr"},
        {"theme_mode", "dark"},
        {"doh_enabled", {}},
        {"anti_spoiler_enabled", true},
        {"hidden_category_ids.1", QStringList{"keep"}},
        {"parental_locked_categories.1", QStringList{"old"}},
        {"parental_locked_categories", {}},
    };
    for (const auto& row : stored) {
        SCOPED_TRACE(row.key);
        // An absent key reads as an invalid QVariant, so rows with {} also prove that nothing was
        // stored under that key.
        EXPECT_EQ(prefs->value(row.key), row.value);
    }
    // The file does not have a generated name and carries neither version nor createdAt, yet it is
    // listed: a missing field is accepted where one of the wrong type is not.
    EXPECT_TRUE(listed().contains(folder() + "/restore.json"));

    // With the parental PIN entered, the locked categories come back too; nothing else is new.
    EXPECT_EQ(restore(document, true), (BackupRestoreResult{0, 0, 0, 0, 1, 7, false}));
    // The lock list goes under the active profile's key and replaces "old". It moves from the
    // skipped count, 8 to 7, to the preference count, 0 to 1.
    EXPECT_EQ(prefs->value("parental_locked_categories.1"), QVariant(QStringList{"a", "b"}));
    // A third run finds the values in place, so the change counts are zero. The skipped entries
    // are judged afresh on each run and stay at 7.
    EXPECT_EQ(restore(document, true), (BackupRestoreResult{0, 0, 0, 0, 0, 7}));
}

// Category ids are a provider's own, so a backup carries the active profile's hidden list and first-run mark in
// the file's one-list form, and a restore gives them to the profile active then, leaving the others' alone.
TEST_F(BackupTest, HiddenCategoriesComeFromAndGoToTheActiveProfile) {
    // Profiles 1 and 2 get different lists, and only the second has its first-run mark set, so a
    // mix-up between them would show in the saved file.
    HiddenCategories::setIds(*prefs, 1, {"1", "2"});
    HiddenCategories::setIds(*prefs, 2, {"0"});
    HiddenCategories::setFilterDone(*prefs, 2, true);
    prefs->setInt("active_profile_id", 2);
    const QString path = runTask(service->createBackup());
    const QJsonObject saved = QJsonDocument::fromJson(contents(path)).object();
    EXPECT_EQ(saved.value("hiddenCategoryIds").toArray(), QJsonArray{"0"});
    EXPECT_EQ(saved.value("preferences").toObject().value("category_filter_initialized"), QJsonValue(true));

    // The third profile has no list and no mark yet, so what it holds after the restore came from
    // the file.
    prefs->setInt("active_profile_id", 3);
    const BackupRestoreResult result = runTask(service->restoreBackup(path, false));
    EXPECT_EQ(result.preferences, 1) << "the first-run mark, now the third profile's";
    EXPECT_EQ(HiddenCategories::ids(*prefs, 3), QStringList{"0"});
    EXPECT_TRUE(HiddenCategories::filterDone(*prefs, 3));
    // The first profile was active neither at the backup nor at the restore, and keeps its list
    // and its unset mark.
    EXPECT_EQ(HiddenCategories::ids(*prefs, 1), QStringList({"1", "2"}));
    EXPECT_FALSE(HiddenCategories::filterDone(*prefs, 1));
    // The keys without a suffix belong to the file's form. Written to the store, they would be a
    // list without a profile.
    EXPECT_FALSE(prefs->contains("hidden_category_ids"));
    EXPECT_FALSE(prefs->contains("category_filter_initialized"));

    // With no profile active there is no profile for them: they are left out, and said so in the log.
    prefs->remove("active_profile_id");
    // Taken after the active profile is removed, so that the removal itself is not seen as a
    // change made by the restore.
    const Snapshot before = snapshot();
    LogCapture log;
    EXPECT_EQ(runTask(service->restoreBackup(path, false)).preferences, 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(log.count("[BACKUP] restore without an active profile: hidden categories left out"), 1);
}

// The parental locks too are the active profile's: a backup carries them in the file's one-list form and a restore
// (with the PIN) gives them to the profile active then, leaving another profile's colliding ids alone.
TEST_F(BackupTest, ParentalLocksComeFromAndGoToTheActiveProfile) {
    // The first profile's own lock, 5, is there to show that a restore replaces the list and does
    // not merge: it ends with 7 and 8 alone.
    prefs->setStringList(ParentalControl::lockedCategoriesKey(1), {"5"});
    prefs->setStringList(ParentalControl::lockedCategoriesKey(2), {"7", "8"});
    prefs->setInt("active_profile_id", 2);
    const QString path = runTask(service->createBackup());
    const QJsonObject saved = QJsonDocument::fromJson(contents(path)).object();
    EXPECT_EQ(saved.value("preferences").toObject().value("parental_locked_categories"), (QJsonArray{"7", "8"}));

    prefs->setInt("active_profile_id", 1);
    // Given with the PIN, as the lock list is left out without it. The one preference counted is
    // that list.
    EXPECT_EQ(runTask(service->restoreBackup(path, true)).preferences, 1);
    EXPECT_EQ(prefs->value(ParentalControl::lockedCategoriesKey(1)), QVariant(QStringList{"7", "8"}));
    EXPECT_EQ(prefs->value(ParentalControl::lockedCategoriesKey(2)), QVariant(QStringList{"7", "8"}));
    EXPECT_FALSE(prefs->contains("parental_locked_categories"));

    prefs->remove("active_profile_id");
    const Snapshot before = snapshot();
    // Even with the PIN there must be an active profile to receive the locks; without one nothing
    // is counted or written.
    EXPECT_EQ(runTask(service->restoreBackup(path, true)).preferences, 0);
    EXPECT_EQ(snapshot(), before);
}

// A file of the wrong shape is refused as a whole, unlike single bad preference values, which are
// skipped. Each refusal must give its message and leave the store as it was, and the rejected
// files must not be listed.
TEST_F(BackupTest, ABadFileChangesNothingAndIsNotListed) {
    runTask(db->live().toggleChannelFavorite("c3", true));
    prefs->setString("theme_mode", "dark");
    prefs->setInt("user_rating_vod_1", -1);
    const Snapshot before = snapshot();
    const QString invalid = QStringLiteral("Fichier de backup invalide : ");
    // The one_bad_id row holds a good rating and a good theme beside the bad id, so it fails if
    // anything is applied before the whole file has been checked. Repeated keys are refused at the
    // top level and inside preferences alike.
    const struct {
        const char* name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"not_json", "{not json", invalid + "le texte n'est pas du JSON"},
        {"array", "[{\"version\": 1}]", invalid + "un objet JSON est attendu"},
        {"repeated_key", R"({"favoriteChannelIds": ["c1"], "favoriteChannelIds": ["c2"]})",
         invalid + "une clé y figure deux fois"},
        {"repeated_nested_key", R"({"preferences": {"theme_mode": "light", "theme_mode": "grey"}})",
         invalid + "une clé y figure deux fois"},
        {"version_text", R"({"version": "1"})", invalid + "« version » n'a pas le type attendu"},
        {"version_fraction", R"({"version": 1.5})", invalid + "« version » n'a pas le type attendu"},
        {"created_number", R"({"createdAt": 5})", invalid + "« createdAt » n'a pas le type attendu"},
        {"ids_text", R"({"favoriteSeriesIds": "s1"})", invalid + "« favoriteSeriesIds » n'a pas le type attendu"},
        {"one_bad_id",
         R"({"favoriteChannelIds": ["c1", 5], "userRatings": {"user_rating_vod_1": 2},
             "preferences": {"theme_mode": "light"}})",
         invalid + "« favoriteChannelIds » n'a pas le type attendu"},
        {"ratings_array", R"({"userRatings": [2]})", invalid + "« userRatings » n'a pas le type attendu"},
        {"rating_text", R"({"userRatings": {"user_rating_vod_1": "2"}})",
         invalid + "« userRatings » n'a pas le type attendu"},
        {"hidden_null_id", R"({"hiddenCategoryIds": [null]})",
         invalid + "« hiddenCategoryIds » n'a pas le type attendu"},
        {"preferences_array", R"({"preferences": [true]})", invalid + "« preferences » n'a pas le type attendu"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = file(QString::fromLatin1(row.name) + ".json", row.text);
        // The PIN counts as entered, so a missing PIN cannot be the reason why nothing was
        // restored.
        EXPECT_EQ(failureOf([&] { runTask(service->restoreBackup(path, true)); }), row.message);
        EXPECT_EQ(snapshot(), before);
    }

    // Refused by its size before it is read.
    const QString huge = folder() + "/huge.json";
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file starts with usable JSON and is then grown to exactly 50 MiB, 52,428,800 bytes,
    // which is already too large. The message must be the one about size and not the one about
    // invalid content.
    big.write("{\"favoriteChannelIds\": [\"c1\"]}");
    ASSERT_TRUE(big.resize(50LL * 1024 * 1024));
    big.close();
    EXPECT_EQ(failureOf([&] { runTask(service->restoreBackup(huge, true)); }), "Fichier de backup trop volumineux");
    EXPECT_EQ(failureOf([&] { runTask(service->restoreBackup(folder() + "/missing.json", true)); }),
              "Fichier de backup introuvable");
    EXPECT_EQ(snapshot(), before);
    // The bad files and the huge one are still in the folder at this point, so the empty list
    // shows that they are filtered out.
    EXPECT_EQ(listed(), QStringList{});
}

// Favourites live in the database and preferences in a file, so no single transaction covers both.
// When the second write fails, the first must be undone, and the value must not stay behind in the
// store's memory either.
TEST_F(BackupTest, APreferenceWriteThatFailsSetsTheFavouritesBack) {
    // The store's folder is a plain file, so its file cannot be written.
    const QString blocked = dir.path() + "/blocked";
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement.
    QFile(blocked).open(QIODevice::WriteOnly);
    prefs = std::make_shared<PreferencesStore>(blocked + "/preferences.json");
    // The service made in SetUp holds the old store, so a new one is needed for the failing store
    // to be used.
    service = std::make_unique<BackupService>(db, prefs, clock);

    EXPECT_EQ(failureOf([&] { restore(R"({"favoriteChannelIds": ["c1"], "preferences": {"theme_mode": "light"}})"); }),
              "Les réglages n'ont pas pu être enregistrés : rien n'a été restauré");
    EXPECT_EQ(favorites(), QStringList{});
    EXPECT_FALSE(prefs->contains("theme_mode"));
}

// A write that fails halfway must end with a message and a log line, leave no partial file, and
// keep the earlier backup in place.
TEST_F(BackupTest, ABackupTheDiskRefusesLeavesNoFileBehind) {
    const QString first = runTask(service->createBackup());
    LogCapture log;
    {
        // In force for this block alone. Sixteen bytes is far less than a backup needs, so the
        // write starts and then fails.
        const FileSizeLimit full(16);
        EXPECT_EQ(failureOf([&] { runTask(service->createBackup()); }), "Impossible d'écrire le fichier de backup");
    }
    EXPECT_EQ(log.count("[Backup] Not written: korvalune_backup_2025-03-05T09-07-12_2.json"), 1);
    // Neither a backup cut short nor the part of one: the folder holds what it held.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(first).fileName()});
    EXPECT_EQ(listed(), QStringList{first});
}

// A restore marks three favourites, which must not count as the user's own progress in a challenge
// about favourites, while a mark the user makes right afterwards must count.
TEST_F(BackupTest, RestoredFavouritesDoNotAdvanceTheFavouritesChallenge) {
    auto challenges = std::make_shared<ChallengeService>(db, prefs, clock);
    service = std::make_unique<BackupService>(db, prefs, clock, challenges);
    const qint64 id = runTask(
        db->insertRow(ChallengesCompanion::insert("weekly", "favorite_3", 3, "xp", "", clock->now().addDays(1), 50)));
    // Reads the row afresh on each call. It gives -1 when the row is missing, which cannot be
    // taken for a progress of 0 or 1.
    const auto progress = [&] {
        for (const auto& row : runTask(db->selectAll<ChallengeData>()))
            if (row.id == id) return row.currentValue;
        return qint64(-1);
    };
    // The challenge service has to be following the favourites before the restore; otherwise the
    // restored marks would go unnoticed for the wrong reason.
    ASSERT_TRUE(spinUntil([&] { return challenges->followsFavorites(); }));

    EXPECT_EQ(restore(R"({"favoriteChannelIds": ["c1", "c2", "c3"]})").channels, 3);
    // The user's own addition, made at once, counts, even while the restore's deliveries are still coming.
    runTask(db->catalogue().toggleVodFavorite("v1", true));
    EXPECT_TRUE(spinUntil([&] { return progress() == 1; })) << progress();
    // Reaching 1 is not enough, since deliveries from the restore could still arrive and raise it.
    // The second look comes after they have had time to.
    drainEvents(20);
    EXPECT_EQ(progress(), 1);
}

// The encoder is replaced by one that notes its thread, then by one that fails on a worker. The
// backup must be encoded away from the calling thread when that works and still be written when it
// does not.
TEST_F(BackupTest, EncodingRunsOnAWorkerAndFallsBackToTheCaller) {
    QThread* const ui = QThread::currentThread();
    QThread* encodedOn = nullptr;
    // Captures a local variable by reference. It is read after runTask has returned, when the
    // encoder has finished with it.
    service->setEncoder([&encodedOn](const BackupData& data) {
        encodedOn = QThread::currentThread();
        return data.toJson();
    });
    runTask(service->createBackup());
    ASSERT_NE(encodedOn, nullptr);
    EXPECT_NE(encodedOn, ui);

    // Throws on any thread but the test's own, so the file can only come from a second try on the
    // caller's thread. Its bytes must equal those of an ordinary backup.
    service->setEncoder([ui](const BackupData& data) {
        if (QThread::currentThread() != ui) throw std::runtime_error("no worker");
        return data.toJson();
    });
    const QString path = runTask(service->createBackup());
    EXPECT_EQ(contents(path), Fixtures::fixture("backup/empty_store.json"));
}

// Deleting the same path twice must end normally both times; an exception from the second call
// would fail the test.
TEST_F(BackupTest, DeleteRemovesTheFileAndAMissingOneIsNoError) {
    const QString path = runTask(service->createBackup());
    runTask(service->deleteBackup(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    runTask(service->deleteBackup(path));
    EXPECT_EQ(listed(), QStringList{});
}
