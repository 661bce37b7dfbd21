#pragma once

#include "core/backup/backup_data.h"
#include "core/backup/backup_file_info.h"
#include "core/backup/backup_restore_result.h"
#include "core/utils/turn_queue.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppDatabase;
class ChallengeService;
class Clock;
class PreferencesStore;

// Saves the user's own choices (favourites, thumbs ratings, the active profile's hidden categories and parental
// locks, and a fixed set of settings) to a JSON file in "korvalune_backups" under the documents folder, lists and
// deletes those files, and restores one (the hidden categories, the parental locks and the first-run filter's mark
// to the active profile).
// A restore checks the whole file first and then either applies it or leaves everything as it was. Creating and
// restoring run one at a time. Failures are BackupException with the French text for the user.
class BackupService {
public:
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr auto kFolderName = "korvalune_backups";
    static const QStringList& carriedPreferenceKeys();

    // `challenges` (optional) is told to leave restored favourites out of its "add favourites" count.
    BackupService(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                  std::shared_ptr<Clock> clock, std::shared_ptr<ChallengeService> challenges = nullptr);
    ~BackupService();

    // The path of the new file. A file of the same name is never replaced: "_2", "_3", ... go before ".json".
    QCoro::Task<QString> createBackup();
    // The readable backups, newest first; a file that is not a valid backup is left out.
    QCoro::Task<QList<BackupFileInfo>> listBackups();
    // `parentalPinVerified`: the user entered the parental PIN in this restore, so the locked categories may
    // come back too.
    QCoro::Task<BackupRestoreResult> restoreBackup(QString path, bool parentalPinVerified);
    // A path that no longer exists is no error.
    QCoro::Task<> deleteBackup(QString path);

    // The document's text form, run on a worker thread (BackupData::toJson unless replaced, e.g. to observe
    // where it runs).
    void setEncoder(std::function<QByteArray(const BackupData&)> encoder);

    // "<documents>/korvalune_backups", created when missing; throws when it cannot be.
    static QString backupFolder();

private:
    struct TurnedOn;

    QCoro::Task<QByteArray> encode(BackupData data);
    BackupData collect(QStringList channels, QStringList vod, QStringList series) const;
    QCoro::Task<> undoFavorites(std::shared_ptr<const TurnedOn> turnedOn);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ChallengeService> challenges_;
    std::function<QByteArray(const BackupData&)> encoder_;
    TurnQueue turns_;
};
