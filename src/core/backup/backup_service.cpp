/*
 * Saves favourites, ratings and a fixed set of settings as JSON files in one folder, and lists,
 * restores and deletes them. createBackup() reads the favourites, collect() adds the preferences,
 * encode() serialises on a worker thread and writeNewFile() finds a free name. restoreBackup()
 * parses and filters the file, sets the favourites in one transaction, then writes the preferences
 * in one call; if that write fails, undoFavorites() reverts the favourites. Both wait for a turn
 * from turns_ and hold it until they end, while listing and deleting take none.
 */
#include "core/backup/backup_service.h"

#include "core/backup/backup_exception.h"
#include "core/backup/backup_restore_plan.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/errors/exceptions.h"
#include "core/gamification/challenge_service.h"
#include "core/parental/parental_control.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <optional>

namespace {

// Wider than what a restore accepts: a backup carries any whole-number preference under this
// prefix, but BackupRestorePlan takes back only the vod and series ones.
const QString kRatingPrefix = QStringLiteral("user_rating_");
const QString kFilterDone = QString::fromLatin1(HiddenCategories::kInstallationFilterDoneKey);

const QString kLocked = QString::fromLatin1(ParentalControl::kLockedCategoriesKey);

// Where a carried setting is stored here. The file names the first-run filter's mark and the parental locks as
// the installation's, as the hidden list is the installation's one there; here all are the active profile's
// (none without an active profile).
std::optional<QString> storedKey(const PreferencesStore& preferences, const QString& key) {
    if (key != kFilterDone && key != kLocked) return key;
    const std::optional<qint64> profile = HiddenCategories::activeProfile(preferences);
    // The empty result makes collect() omit the setting and restoreBackup() leave it unwritten.
    if (!profile) return std::nullopt;
    return key == kLocked ? ParentalControl::lockedCategoriesKey(*profile) : HiddenCategories::filterDoneKey(*profile);
}

// Temporaries inside a co_await expression are destroyed twice by GCC 12: tasks and lambdas are named first.
template <class Row>
QCoro::Task<QStringList> favoriteIds(QueryStream<QList<Row>> favorites, QString kind) {
    const auto idsOf = [](const QList<Row>& rows) {
        QStringList ids;
        ids.reserve(rows.size());
        for (const Row& row : rows) ids << row.id;
        return ids;
    };
    const QueryStream<QStringList> ids = favorites.map(idsOf);
    try {
        // Only the first result of the watched query is needed: a backup is a snapshot and does
        // not follow later changes.
        auto read = ids.first();
        co_return co_await std::move(read);
    } catch (const std::exception& e) {
        // As the backup of the other kinds is still worth having, this kind is saved empty.
        klog::line("[Backup] " + kind + " favourites unreadable, saved as none: " + errorText(e));
    }
    co_return QStringList{};
}

// Sets the favourite flag of each id that names a row whose flag is off; returns those ids. A failure is
// logged with its id and fails the whole transaction.
template <class Companion>
QStringList setFavorites(DatabaseConnection& c, const QStringList& ids, const QString& kind) {
    Companion on;
    on.isFavorite = true;
    QStringList turnedOn;
    for (const QString& id : ids) {
        try {
            // The is_favorite = 0 condition leaves out ids that match no row, rows that are
            // favourites already, and the second occurrence of a repeated id. The returned list is
            // therefore exactly what this restore switched on, which both the counts and the undo
            // depend on.
            if (c.update(on, "id = ? AND is_favorite = 0", {id}) > 0) turnedOn << id;
        } catch (const std::exception& e) {
            klog::line("[BACKUP] restore " + kind + " " + id + ": " + errorText(e));
            throw;
        }
    }
    return turnedOn;
}

// Switches the flag off without looking at its current state, so it must be given only ids
// returned by setFavorites(). With the file's full list it would also clear favourites the user
// had before the restore.
template <class Companion>
void clearFavorites(DatabaseConnection& c, const QStringList& ids) {
    Companion off;
    off.isFavorite = false;
    for (const QString& id : ids) c.update(off, "id = ?", {id});
}

QByteArray readBackupFile(const QString& path) {
    const QFileInfo info(path);
    // A folder at this path is refused here as well, not just a missing file.
    if (!info.isFile()) throw BackupException(QStringLiteral("Fichier de backup introuvable"));
    // Refused before reading: a backup of this app is far smaller, and the reader holds it whole in memory.
    if (info.size() > BackupService::kMaxFileBytes)
        throw BackupException(QStringLiteral("Fichier de backup trop volumineux"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw BackupException(QStringLiteral("Fichier de backup illisible"));
    // Asks for one byte more than allowed, so a file that grew after the size check is noticed;
    // reading just the limit would cut it short silently.
    QByteArray text = file.read(BackupService::kMaxFileBytes + 1);
    if (text.size() > BackupService::kMaxFileBytes)
        throw BackupException(QStringLiteral("Fichier de backup trop volumineux"));
    return text;
}

QString writeNewFile(const QString& stem, const QByteArray& text) {
    const QString failure = QStringLiteral("Impossible d'écrire le fichier de backup");
    // The first try uses the plain name, the next ones "_2" up to "_1000"; after that the backup
    // fails.
    for (int n = 1; n <= 1000; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".json") : stem + QStringLiteral("_%1.json").arg(n);
        // Never over another backup: a name taken, even between the look and the write, moves to the next.
        if (QFileInfo::exists(path)) continue;
        const auto refused = writeWholeFile(path, text, WholeFileMode::createNew);
        if (!refused) return path;
        // If the write was refused and there is still no file at the path, the name was not the
        // problem, so trying further numbers would not help and the failure is reported.
        if (QFileInfo::exists(path)) continue;
        klog::line(QStringLiteral("[Backup] Not written: ") + QFileInfo(path).fileName() + QStringLiteral(", ") +
                   *refused);
        throw BackupException(failure);
    }
    throw BackupException(failure);
}

// A name made within the same second as another gets "_2", "_3", ... before ".json"; such a name counts as
// newer than the plain one and than a smaller number.
std::pair<QString, int> nameOrder(const QString& path) {
    // The time in a backup's name uses hyphens, so a plain name ending in "T09-07-00.json" does
    // not match and counts as number 1, while "T09-07-00_2.json" gives the same stem with number
    // 2.
    static const QRegularExpression suffixed(QStringLiteral("^(.*)_(\\d{1,6})\\.json$"));
    const auto match = suffixed.match(path);
    if (match.hasMatch()) return {match.captured(1), match.captured(2).toInt()};
    // Drops the five characters of ".json", so paths passed here must end in it; listBackups()
    // keeps only such names.
    return {path.chopped(5), 1};
}

bool newerFirst(const QString& a, const QString& b) {
    const auto [stemA, numberA] = nameOrder(a);
    const auto [stemB, numberB] = nameOrder(b);
    // The stem holds the date and time from year to second in fixed width, so comparing the text
    // also compares the time.
    if (stemA != stemB) return stemA > stemB;
    return numberA > numberB;
}

bool differs(const QVariant& stored, const QVariant& value) {
    // QVariant equality converts between numeric types, so int 1 would equal double 1.0; comparing
    // the types first makes such a value count as changed. A key with nothing stored gives an
    // invalid variant, which differs by type too.
    return stored.typeId() != value.typeId() || stored != value;
}

} // namespace

// The ids one restore switched on, by kind; kept so that undoFavorites() can revert those rows and
// no others.
struct BackupService::TurnedOn {
    QStringList channels;
    QStringList vod;
    QStringList series;
};

// The order here is the order of the preferences in the file. A key added here also needs a branch
// in BackupRestorePlan::allowedPreference(), or it is saved but skipped on every restore.
const QStringList& BackupService::carriedPreferenceKeys() {
    static const QStringList keys{
        QStringLiteral("theme_mode"),
        QStringLiteral("accent_color"),
        QStringLiteral("app_locale"),
        QStringLiteral("preferred_regions"),
        QStringLiteral("category_filter_initialized"),
        QStringLiteral("parental_locked_categories"),
        QStringLiteral("anti_spoiler_enabled"),
        QStringLiteral("stealth_mode"),
        QStringLiteral("doh_enabled"),
        QStringLiteral("user_display_name"),
        QStringLiteral("user_avatar_id"),
        QStringLiteral("user_frame_id"),
    };
    return keys;
}

BackupService::BackupService(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                             std::shared_ptr<Clock> clock, std::shared_ptr<ChallengeService> challenges)
    : database_(std::move(database)),
      preferences_(std::move(preferences)),
      clock_(std::move(clock)),
      challenges_(std::move(challenges)),
      encoder_([](const BackupData& data) { return data.toJson(); }) {}

BackupService::~BackupService() = default;

// encode() copies the encoder when it starts, so a replacement applies to later encodings, not to
// one in progress.
void BackupService::setEncoder(std::function<QByteArray(const BackupData&)> encoder) { encoder_ = std::move(encoder); }

QString BackupService::backupFolder() {
    const QString path = QDir(Folders::documents()).filePath(QString::fromLatin1(kFolderName));
    // mkpath() also succeeds when the folder exists already, so this can run before each use.
    if (!QDir().mkpath(path)) throw BackupException(QStringLiteral("Dossier de backup inaccessible"));
    return path;
}

BackupData BackupService::collect(QStringList channels, QStringList vod, QStringList series) const {
    BackupData data;
    data.favoriteChannelIds = std::move(channels);
    data.favoriteVodIds = std::move(vod);
    data.favoriteSeriesIds = std::move(series);
    for (const QString& key : preferences_->keys()) {
        if (!key.startsWith(kRatingPrefix)) continue;
        if (const auto rating = preferences_->getInt(key)) data.userRatings.append({key, double(*rating)});
        else klog::line("[Backup] Rating that is not a whole number left out: " + key);
    }
    data.hiddenCategoryIds = HiddenCategories::activeIds(*preferences_);
    for (const QString& key : carriedPreferenceKeys()) {
        // The value is read from where this installation stores it, but written to the file under
        // the general key. A backup made under one profile can thus be restored into another.
        const std::optional<QString> stored = storedKey(*preferences_, key);
        const QVariant value = stored ? preferences_->value(*stored) : QVariant();
        // A setting that was never stored is left out of the file, so restoring it does not
        // overwrite the value on the target.
        if (value.isValid()) data.preferences.append({key, QJsonValue::fromVariant(value)});
    }
    data.createdAt = clock_->now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    return data;
}

QCoro::Task<QByteArray> BackupService::encode(BackupData data) {
    // Shared between the worker and this coroutine, so the document is still there for the second
    // attempt if the worker fails. The lambda holds copies of both pointers and does not use the
    // service itself.
    const auto document = std::make_shared<const BackupData>(std::move(data));
    const auto encoder = encoder_;
    std::optional<QByteArray> text;
    const auto work = [encoder, document] { return encoder(*document); };
    try {
        QFuture<QByteArray> encoding = QtConcurrent::run(work);
        text = co_await std::move(encoding);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[Backup] Background encoding failed, encoding here: ") + errorText(e));
    }
    // Reached without a text only after the background attempt threw. An exception from this
    // second attempt is not caught and ends createBackup() before any file is written.
    if (!text) text = encoder(*document);
    co_return std::move(*text);
}

QCoro::Task<QString> BackupService::createBackup() {
    // Kept in a named variable so that the turn lasts to the end of the coroutine, across all its
    // suspensions.
    const auto turn = co_await turns_.next();
    auto readChannels = favoriteIds(database_->live().watchFavoriteChannels(), QStringLiteral("channel"));
    QStringList channels = co_await std::move(readChannels);
    auto readVod = favoriteIds(database_->catalogue().watchFavoriteVodItems(), QStringLiteral("vod"));
    QStringList vod = co_await std::move(readVod);
    auto readSeries = favoriteIds(database_->catalogue().watchFavoriteSeriesItems(), QStringLiteral("series"));
    QStringList series = co_await std::move(readSeries);
    BackupData data = collect(std::move(channels), std::move(vod), std::move(series));

    // Obtained before encoding, so an inaccessible folder stops the backup before that work is
    // done.
    const QString folder = backupFolder();
    // The time uses hyphens because Windows does not allow colons in file names. It stops at the
    // second, so two backups can share a stem; writeNewFile() then numbers the later one.
    const QString stem = QDir(folder).filePath(QStringLiteral("korvalune_backup_") +
                                               clock_->now().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss")));
    auto encoding = encode(std::move(data));
    const QByteArray text = co_await std::move(encoding);
    const QString path = writeNewFile(stem, text);
    klog::line(QStringLiteral("[Backup] Créé: ") + path);
    co_return path;
}

QCoro::Task<QList<BackupFileInfo>> BackupService::listBackups() {
    const QDir folder(backupFolder());
    QStringList paths;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::NoSort)) {
        // The comparison is case-sensitive, and the ending it requires is what nameOrder() relies
        // on.
        if (entry.fileName().endsWith(QLatin1String(".json"))) paths << entry.filePath();
    }
    std::sort(paths.begin(), paths.end(), newerFirst);

    QList<BackupFileInfo> infos;
    for (const QString& path : paths) {
        try {
            // Each file is read and parsed in full, since the creation time and the counts exist
            // only in its content.
            const BackupData data = BackupData::fromJson(readBackupFile(path));
            infos.append({path, data.createdAt, QFileInfo(path).size(),
                          data.favoriteChannelIds.size() + data.favoriteVodIds.size() + data.favoriteSeriesIds.size(),
                          data.userRatings.size()});
        } catch (const BackupException&) {
            // Not a backup of this app (or damaged): simply not offered.
        }
    }
    co_return infos;
}

QCoro::Task<BackupRestoreResult> BackupService::restoreBackup(QString path, bool parentalPinVerified) {
    const auto turn = co_await turns_.next();
    // Everything is read and checked before the first write.
    const BackupData data = BackupData::fromJson(readBackupFile(path));
    const BackupRestorePlan plan = BackupRestorePlan::from(data, parentalPinVerified);

    // Declared at this level so that the hold outlives the favourites transaction and also covers
    // an undo. Without a challenge service there is nothing to hold.
    std::optional<ChallengeService::FavoriteCountHold> hold;
    if (challenges_) hold.emplace(challenges_->holdFavoriteCounting());
    // The three kinds share one transaction: a failure in any of them throws out of the restore
    // before a preference is written. The lambda owns copies of the id lists.
    auto setAll = database_->transaction([channels = data.favoriteChannelIds, vod = data.favoriteVodIds,
                                          series = data.favoriteSeriesIds](DatabaseConnection& c) {
        return TurnedOn{setFavorites<ChannelsCompanion>(c, channels, QStringLiteral("channel")),
                        setFavorites<VodItemsCompanion>(c, vod, QStringLiteral("vod")),
                        setFavorites<SeriesItemsCompanion>(c, series, QStringLiteral("series"))};
    });
    const auto turnedOn = std::make_shared<const TurnedOn>(co_await std::move(setAll));

    // Compared right before the one write, so the counts say what this restore changed.
    BackupRestoreResult result;
    result.channels = int(turnedOn->channels.size());
    result.vod = int(turnedOn->vod.size());
    result.series = int(turnedOn->series.size());
    result.skipped = plan.skipped;
    result.lockedCategoriesSkipped = plan.lockedCategoriesSkipped;
    QList<std::pair<QString, QVariant>> writes;
    for (const auto& [key, value] : plan.ratings) {
        if (differs(preferences_->value(key), value)) {
            writes.append({key, value});
            ++result.ratings;
        }
    }
    for (const auto& [key, value] : plan.preferences) {
        const std::optional<QString> stored = storedKey(*preferences_, key);
        // Without an active profile, a setting tied to one is neither written nor counted, not
        // even as skipped.
        if (stored && differs(preferences_->value(*stored), value)) {
            writes.append({*stored, value});
            ++result.preferences;
        }
    }
    const std::optional<qint64> profile = HiddenCategories::activeProfile(*preferences_);
    if (plan.hiddenCategoryIds && !profile)
        klog::line(QStringLiteral("[BACKUP] restore without an active profile: hidden categories left out"));
    if (plan.hiddenCategoryIds && profile) {
        const QString key = HiddenCategories::listKey(*profile);
        // A changed hidden list is written but appears in none of the result's counts.
        if (differs(preferences_->value(key), QVariant(*plan.hiddenCategoryIds)))
            writes.append({key, QVariant(*plan.hiddenCategoryIds)});
    }

    // All changed values go in one call, so there is a single outcome to react to.
    if (!preferences_->setValues(writes)) {
        klog::line(QStringLiteral("[BACKUP] restore preferences not saved; favourites set back"));
        // The favourites transaction has already completed, so it cannot be rolled back; a second
        // transaction reverts the rows instead.
        auto undo = undoFavorites(turnedOn);
        co_await std::move(undo);
        throw BackupException(QStringLiteral("Les réglages n'ont pas pu être enregistrés : rien n'a été restauré"));
    }
    if (result.skipped > 0) klog::line(QStringLiteral("[BACKUP] restore skipped %1 entries").arg(result.skipped));
    klog::line(QStringLiteral("[Backup] Restauré: %1 ch, %2 vod, %3 series, %4 ratings")
                   .arg(result.channels)
                   .arg(result.vod)
                   .arg(result.series)
                   .arg(result.ratings));
    co_return result;
}

QCoro::Task<> BackupService::undoFavorites(std::shared_ptr<const TurnedOn> turnedOn) {
    auto clearAll = database_->transaction([turnedOn](DatabaseConnection& c) {
        clearFavorites<ChannelsCompanion>(c, turnedOn->channels);
        clearFavorites<VodItemsCompanion>(c, turnedOn->vod);
        clearFavorites<SeriesItemsCompanion>(c, turnedOn->series);
    });
    // A failure here is logged and goes no further, so the caller still receives the exception
    // about the settings that restoreBackup() throws next.
    try {
        co_await std::move(clearAll);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[BACKUP] restore favourites could not be set back: ") + errorText(e));
    }
}

QCoro::Task<> BackupService::deleteBackup(QString path) {
    QFile file(path);
    // A file that is already gone counts as deleted; only one that exists and cannot be removed is
    // an error.
    if (file.exists() && !file.remove())
        throw BackupException(QStringLiteral("Impossible de supprimer le fichier de backup"));
    co_return;
}
