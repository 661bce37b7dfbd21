#pragma once

#include "core/database/tables.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class AppDatabase;
class PreferencesStore;
class SecureStorage;

// A refused server address. Its text form is what the sign-in screen shows.
class InvalidUrlException : public std::invalid_argument {
public:
    explicit InvalidUrlException(const QString& message)
        : std::invalid_argument(("Invalid argument(s): " + message).toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The stored profiles, newest first, with their passwords filled in from the secure store.
struct ProfileRowStream {
    std::function<QCoro::Task<QList<ProfileData>>()> first;
    // Delivers each new list (in order, one at a time) while `context` lives; returns the stop function.
    std::function<std::function<void()>(QObject* context, std::function<void(const QList<ProfileData>&)>,
                                        std::function<void(std::exception_ptr)>)>
        listen;
};

// Provider profiles in the database; their passwords only in the secure store (the row holds a marker).
class ProfileLocalDatasource {
public:
    static constexpr auto kSecuredMarker = "__SECURED__";

    ProfileLocalDatasource(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                           std::shared_ptr<SecureStorage> secureStorage);

    // Return the stored row with the clear password.
    QCoro::Task<ProfileData> insertXtreamProfile(QString name, QString url, QString username, QString password);
    QCoro::Task<ProfileData> insertFastOgtProfile(QString name, QString url, QString username, QString password);
    QCoro::Task<ProfileData> insertM3UProfile(QString name, QString url);

    QCoro::Task<> setActiveProfile(qint64 id);
    QCoro::Task<std::optional<ProfileData>> getActiveProfile();
    // The address of the row marked active in the table (no secret is read).
    QCoro::Task<std::optional<QString>> getActiveProfileAddress();
    // The profile with every row and preference kept for it, then its password.
    QCoro::Task<> deleteProfile(qint64 id);
    // Puts a stored profile's password (entered again because the secure store had none) back in the store.
    QCoro::Task<> saveProfilePassword(qint64 id, QString password);
    ProfileRowStream watchProfiles();

    // Moves passwords still kept in the database into the secure store; at most once per run.
    QCoro::Task<> migratePasswordsToSecureStorage();
    // Moves the secret of each M3U playlist address still kept in the database into the secure store,
    // then rewrites those profile rows and the channel addresses carrying the secret to their stored
    // form in one transaction; at most once per run.
    QCoro::Task<> migratePlaylistSecrets();

    // Server-address normalisation of Xtream and FastOGT profiles; throws InvalidUrlException.
    static QString _normalizeUrl(const QString& url);
    QCoro::Task<QList<ProfileData>> _hydratePasswords(QList<ProfileData> rows);

private:
    QCoro::Task<QList<ProfileData>> firstProfiles();
    // The preferences kept for the profile `id`, dropped once its rows are gone.
    void dropProfilePreferences(qint64 id);
    // `address` is written as given: normalised by the caller, or a playlist address in its stored form.
    QCoro::Task<ProfileData> insertWithSecret(QString name, QString address, QString username, QString password,
                                              QString kind);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<SecureStorage> secureStorage_;
    bool migrationStarted_ = false;
    bool playlistMigrationStarted_ = false;
};
