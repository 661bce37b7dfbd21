// Backup of a large personal library: 20,000 favourites (10,000 channels, 6,000 movies, 4,000 series) and
// 5,000 ratings are written to a backup file, then restored into a library where none of them is set.
// Usage: backup_bench [rounds]   (default 5; each figure is the mean of the rounds)

#include "core/backup/backup_service.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/app_database.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <QCoro/QCoroTask>

#include <atomic>
#include <cstdio>

namespace {

// Blocks main until the task is done, with an event loop running meanwhile, so the benchmark reads
// as plain sequential steps and coroutines that resume on this thread can still go on.
template <class T>
T wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
void wait(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Builds one multi-row INSERT. `extra` is raw SQL put after the id, title and 'x', so it must
// begin with a comma and supply the columns past the third: the first channel becomes ('100000',
// 'Title 0', 'x', 'u'). Nothing is escaped, and `count` must be at least 1, since VALUES without a
// row is a syntax error.
QByteArray rows(const char* table, const char* columns, const char* extra, int count, int firstFavorite) {
    QByteArray sql = QByteArray("INSERT INTO ") + table + " (" + columns + ") VALUES ";
    for (int i = 0; i < count; ++i) {
        if (i > 0) sql += ',';
        sql += "('" + QByteArray::number(firstFavorite + i) + "', 'Title " + QByteArray::number(i) + "', 'x'" + extra +
               ")";
    }
    return sql + ';';
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least one round, because the totals are divided by `rounds`; atoi turns text that is no
    // number into 0, which becomes 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    constexpr int channels = 10000, movies = 6000, series = 4000, ratings = 5000;

    // Declared before the database, store and service, so it is destroyed after these locals.
    QTemporaryDir dir;
    Folders::setRoot(dir.path());
    auto clock = Clock::system();
    auto db = std::make_shared<AppDatabase>(clock);
    auto prefs = std::make_shared<PreferencesStore>(dir.filePath("AppData/preferences.json"));
    BackupService service(db, prefs, clock);
    // Atomic because the encoder may be called on a thread other than the one that prints the
    // count.
    std::atomic<int> encodedOnUi = 0;
    QThread* const ui = QThread::currentThread();
    service.setEncoder([&encodedOnUi, ui](const BackupData& data) {
        if (QThread::currentThread() == ui) ++encodedOnUi;
        return data.toJson();
    });

    // Each kind has an id range of its own: channels from 100000, movies from 200000, series from
    // 300000.
    wait(db->customStatement(
        rows("channels", "id, name, category_id, stream_url", ", 'u'", channels, 100000) +
        rows("vod_items", "id, name, category_id, stream_url, container_extension", ", 'u', 'mkv'", movies, 200000) +
        rows("series_items", "id, name, category_id", "", series, 300000)));
    const QByteArray allFavorites = "UPDATE channels SET is_favorite = 1; UPDATE vod_items SET is_favorite = 1;"
                                    "UPDATE series_items SET is_favorite = 1;";
    const QByteArray noFavorites = "UPDATE channels SET is_favorite = 0; UPDATE vod_items SET is_favorite = 0;"
                                   "UPDATE series_items SET is_favorite = 0;";
    QList<std::pair<QString, QVariant>> ratingValues;
    // Odd i rates a movie and even i a series, while the value changes every two steps, so both
    // kinds get both values: i = 0 and 1 give 2, i = 2 and 3 give -1.
    for (int i = 0; i < ratings; ++i) {
        const QString key = (i % 2 ? QStringLiteral("user_rating_vod_") : QStringLiteral("user_rating_series_")) +
                            QString::number(200000 + i);
        ratingValues.append({key, QVariant(i % 4 < 2 ? 2 : -1)});
    }
    const QList<std::pair<QString, QVariant>> settings{
        {QStringLiteral("theme_mode"), QStringLiteral("light")},
        {QStringLiteral("active_profile_id"), 1},
        {HiddenCategories::listKey(1), QStringList{QStringLiteral("12"), QStringLiteral("40")}}};

    double createMs = 0;
    double restoreMs = 0;
    qint64 fileBytes = 0;
    BackupRestoreResult restored;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        // Sets the full state again for each round, before the timer starts, since the round
        // before ended on cleared and restored data.
        wait(db->customStatement(allFavorites));
        prefs->setValues(settings + ratingValues);

        timer.start();
        const QString path = wait(service.createBackup());
        createMs += double(timer.nsecsElapsed()) / 1e6;
        fileBytes = QFileInfo(path).size();

        // The rows stay and only their flags drop to 0, so the restore has existing items to mark
        // again.
        wait(db->customStatement(noFavorites));
        prefs->clear();
        // clear() took the active profile away with the rest; it is set again before the restore
        // is timed.
        prefs->setInt(QStringLiteral("active_profile_id"), 1);
        timer.start();
        restored = wait(service.restoreBackup(path, false));
        restoreMs += double(timer.nsecsElapsed()) / 1e6;
        // Removed outside both timed spans, so backups don't pile up over the rounds.
        wait(service.deleteBackup(path));
    }

    std::printf("backup of %d favourites and %d ratings, %d rounds\n", channels + movies + series, ratings, rounds);
    // The time is a mean over the rounds, but the file size, like the restored counts below, is
    // that of the last round.
    std::printf("  create:  %8.1f ms  (file %lld bytes)\n", createMs / rounds, static_cast<long long>(fileBytes));
    std::printf("  restore: %8.1f ms  (%d ch, %d vod, %d series, %d ratings restored)\n", restoreMs / rounds,
                restored.channels, restored.vod, restored.series, restored.ratings);
    std::printf("  encodings on the UI thread: %d\n", encodedOnUi.load());
    return 0;
}
