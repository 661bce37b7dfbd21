/*
 * Keeps provider profiles in the database with a marker in place of the password, and the password
 * itself in the secure store under the profile's id. An insert writes the row first to get that
 * id, then the secret; reads that hand out passwords go through _hydratePasswords, which swaps the
 * marker for the secret. The two migrations bring rows that still hold a clear secret to the same
 * form, in the opposite order: secret first, row after. The active profile is recorded both in the
 * table and in the preferences, and setActiveProfile writes the two.
 */
#include "features/auth/data/profile_local_datasource.h"
#include "core/auth/active_profile_key.h"

#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/database/database_connection.h"
#include "core/parental/parental_control.h"
#include "core/providers/playlist_address.h"
#include "core/providers/provider_type.h"
#include "core/providers/stream_url_builder.h"
#include "core/security/secure_storage.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QUrl>

#include <deque>
#include <vector>

namespace {
const QString kDemoUrl = QStringLiteral("demo://localhost");
const QString kMarker = QString::fromLatin1(ProfileLocalDatasource::kSecuredMarker);
} // namespace

ProfileLocalDatasource::ProfileLocalDatasource(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<PreferencesStore> preferences,
                                               std::shared_ptr<SecureStorage> secureStorage)
    : database_(std::move(database)), preferences_(std::move(preferences)), secureStorage_(std::move(secureStorage)) {}

QString ProfileLocalDatasource::_normalizeUrl(const QString& url) {
    const QString trimmed = url.trimmed();
    const QString lower = trimmed.toLower();
    for (const char* refused : {"javascript:", "data:", "file:", "ftp:"})
        if (lower.startsWith(QLatin1String(refused)))
            throw InvalidUrlException(QStringLiteral("Schéma URL non autorisé"));
    if (trimmed == kDemoUrl) return trimmed;
    QString result = trimmed;
    if (!lower.startsWith(QStringLiteral("http://")) && !lower.startsWith(QStringLiteral("https://")))
        result = QStringLiteral("http://") + trimmed;
    if (result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result;
}

QCoro::Task<ProfileData> ProfileLocalDatasource::insertWithSecret(QString name, QString address, QString username,
                                                                  QString password, QString kind) {
    // The secret is filed under the row's id, which exists only after the insertion, so the row
    // has to come first.
    const qint64 id = co_await database_->providerProfiles().insertProfile(
        ProfilesCompanion::insert(name, address, username, kMarker, kind));
    // A catch block cannot contain co_await, so the exception is kept here and the row is taken
    // back after the block.
    std::exception_ptr error;
    try {
        co_await secureStorage_->saveProfilePassword(id, password);
    } catch (...) { error = std::current_exception(); }
    if (error) {
        // A marked row without its secret would sign in with an empty password: take the row back.
        try {
            co_await database_->providerProfiles().deleteProfileById(id);
        } catch (...) {}
        // The caller gets the secure store's error, even when taking the row back failed as well.
        std::rethrow_exception(error);
    }
    // Read back to return what the table really holds. That row carries the marker, so the clear
    // password is put into the returned copy.
    const auto row = co_await database_->providerProfiles().getProfileById(id);
    if (!row) throw std::runtime_error("profile row vanished after its insertion");
    co_return row->copyWith(password);
}

QCoro::Task<ProfileData> ProfileLocalDatasource::insertXtreamProfile(QString name, QString url, QString username,
                                                                     QString password) {
    // Not a coroutine: a refused address throws InvalidUrlException from the call itself, before
    // there is a task to await or a row to take back.
    return insertWithSecret(std::move(name), _normalizeUrl(url), std::move(username), std::move(password),
                            QStringLiteral("xtream"));
}

QCoro::Task<ProfileData> ProfileLocalDatasource::insertFastOgtProfile(QString name, QString url, QString username,
                                                                      QString password) {
    return insertWithSecret(std::move(name), _normalizeUrl(url), std::move(username), std::move(password),
                            QStringLiteral("fastogt"));
}

QCoro::Task<ProfileData> ProfileLocalDatasource::insertM3UProfile(QString name, QString url) {
    // A playlist address that carries the account's secret is kept like an Xtream Codes account: the
    // secret in the secure store, the address with "{cred}" in its place.
    const PlaylistAddress::Parts parts = PlaylistAddress::split(url);
    if (!parts.password.isEmpty()) {
        ProfileData row =
            co_await insertWithSecret(name, parts.address, parts.username, parts.password, QStringLiteral("m3u"));
        co_return row;
    }
    // Without a password in the address, the row gets an empty one instead of the marker, so no
    // secure entry is written and none is looked for later.
    const qint64 id = co_await database_->providerProfiles().insertProfile(
        ProfilesCompanion::insert(name, url, QString(), QString(), QStringLiteral("m3u")));
    const auto row = co_await database_->providerProfiles().getProfileById(id);
    if (!row) throw std::runtime_error("profile row vanished after its insertion");
    co_return *row;
}

QCoro::Task<> ProfileLocalDatasource::setActiveProfile(qint64 id) {
    co_await database_->providerProfiles().setActiveProfile(id);
    // Written after the table: if the database fails, the preference still names the former
    // profile.
    preferences_->setInt(QString::fromLatin1(kActiveProfileKey), int(id));
}

// Follows the preference, not the table's active mark that getActiveProfileAddress() reads. A
// missing preference, or an id whose row is gone, gives nullopt.
QCoro::Task<std::optional<ProfileData>> ProfileLocalDatasource::getActiveProfile() {
    const auto id = preferences_->getInt(QString::fromLatin1(kActiveProfileKey));
    if (!id) co_return std::nullopt;
    const auto row = co_await database_->providerProfiles().getProfileById(*id);
    if (!row) co_return std::nullopt;
    QList<ProfileData> rows;
    rows << *row;
    const auto filled = co_await _hydratePasswords(std::move(rows));
    // Hydration gives back as many rows as it took, so there is exactly one here.
    co_return std::optional<ProfileData>(filled.first());
}

QCoro::Task<std::optional<QString>> ProfileLocalDatasource::getActiveProfileAddress() {
    // The coroutine's own copy keeps the database alive through the wait, and nothing after it
    // touches a member, so this object may go in the meantime.
    auto database = database_;
    const auto profile = co_await database->providerProfiles().getActiveProfile();
    if (!profile) co_return std::nullopt;
    co_return profile->url;
}

QCoro::Task<> ProfileLocalDatasource::deleteProfile(qint64 id) {
    // The rows first, all in one transaction: a file that refuses the write (a full disk) keeps the profile whole,
    // its password included.
    co_await database_->providerProfiles().deleteProfileById(id);
    dropProfilePreferences(id);
    co_await secureStorage_->deleteProfileCredentials(id);
}

void ProfileLocalDatasource::dropProfilePreferences(qint64 id) {
    // Every preference kept for one provider profile goes here with it.
    const auto active = preferences_->getInt(QString::fromLatin1(kActiveProfileKey));
    // Deleting profile 7 while 3 is active leaves the preference at 3.
    if (active && *active == id) preferences_->remove(QString::fromLatin1(kActiveProfileKey));
    // Ids are never handed out again, so a list left behind would only sit unread in the file.
    if (!HiddenCategories::forgetProfile(*preferences_, id))
        klog::line(QStringLiteral("[AUTH] Hidden categories of a deleted profile kept in the preferences"));
    // A false result is only logged, here as for the other two, so that the deletion still reaches
    // the password.
    if (!category_name_cache::forgetProfile(*preferences_, id))
        klog::line(QStringLiteral("[AUTH] Category names of a deleted profile kept in the preferences"));
    if (!ParentalControl::forgetProfile(*preferences_, id))
        klog::line(QStringLiteral("[AUTH] Parental locks of a deleted profile kept in the preferences"));
}

QCoro::Task<> ProfileLocalDatasource::saveProfilePassword(qint64 id, QString password) {
    co_await secureStorage_->saveProfilePassword(id, std::move(password));
}

QCoro::Task<QList<ProfileData>> ProfileLocalDatasource::_hydratePasswords(QList<ProfileData> rows) {
    for (auto& row : rows) {
        // Other values pass through untouched: the empty password of a playlist without an
        // account, or a clear one not migrated yet.
        if (row.password != kMarker) continue;
        const auto secret = co_await secureStorage_->getProfilePassword(row.id);
        // A marked row with no entry in the store comes out with an empty password, so the marker
        // is not mistaken for one.
        row.password = secret.value_or(QString());
    }
    co_return rows;
}

namespace {

// Deliveries are filled in one at a time, in the order they came.
struct DeliveryPump {
    std::deque<QList<ProfileData>> pending;
    // True while a pumpDeliveries() run is draining the queue; a new list then only joins it.
    bool busy = false;
    // Raised by the stop function, since cancelling the subscription does not end a hydration that
    // is already waiting.
    bool stopped = false;
};

// Drains the queue, then ends. If list B arrives while A waits for its passwords, B stays queued
// and is filled in only after A has been delivered. The callbacks and the pump are taken by value
// because the coroutine outlives the call that started it.
QCoro::Task<> pumpDeliveries(ProfileLocalDatasource* source, std::shared_ptr<DeliveryPump> pump,
                             std::function<void(const QList<ProfileData>&)> onData,
                             std::function<void(std::exception_ptr)> onError) {
    pump->busy = true;
    while (!pump->pending.empty() && !pump->stopped) {
        auto rows = std::move(pump->pending.front());
        pump->pending.pop_front();
        try {
            const auto filled = co_await source->_hydratePasswords(std::move(rows));
            // Tested again because the listener may have been stopped while the passwords were
            // being read.
            if (!pump->stopped) onData(filled);
        } catch (...) {
            // An exception from onData lands here as well as one from the hydration; the loop then
            // goes on to the next list.
            if (!pump->stopped && onError) onError(std::current_exception());
        }
    }
    pump->busy = false;
}

} // namespace

QCoro::Task<QList<ProfileData>> ProfileLocalDatasource::firstProfiles() {
    auto rows = co_await database_->providerProfiles().getProfiles();
    co_return co_await _hydratePasswords(std::move(rows));
}

ProfileRowStream ProfileLocalDatasource::watchProfiles() {
    ProfileRowStream stream;
    stream.first = [this] { return firstProfiles(); };
    stream.listen = [this](QObject* context, std::function<void(const QList<ProfileData>&)> onData,
                           std::function<void(std::exception_ptr)> onError) -> std::function<void()> {
        // Shared by the listener, the running pump and the stop function, and freed with the last
        // of them.
        auto pump = std::make_shared<DeliveryPump>();
        auto subscription = std::make_shared<Subscription>(database_->providerProfiles().watchProfiles().listen(
            context,
            [this, pump, onData, onError](const QList<ProfileData>& rows) {
                pump->pending.push_back(rows);
                // A running pump finds the new list by itself. A second one would hydrate two
                // lists at once, and the older could arrive last.
                if (!pump->busy) pumpDeliveries(this, pump, onData, onError);
            },
            onError));
        return [pump, subscription] {
            // Raised first, so that lists already queued or being filled are not delivered after
            // the stop.
            pump->stopped = true;
            subscription->cancel();
        };
    };
    return stream;
}

QCoro::Task<> ProfileLocalDatasource::migratePasswordsToSecureStorage() {
    if (migrationStarted_) co_return;
    // Set before the first wait, so a second call made during the migration returns at once. A
    // failure does not lower it: this instance will not try again.
    migrationStarted_ = true;
    const auto rows = co_await database_->providerProfiles().getProfiles();
    for (const auto& row : rows) {
        // Empty means there is nothing to move, and the marker means the row was already moved. A
        // migration cut short therefore resumes with the rows that are left.
        if (row.password.isEmpty() || row.password == kMarker) continue;
        // The secret is written first: a row never carries the marker without its entry.
        co_await secureStorage_->saveProfilePassword(row.id, row.password);
        co_await database_->providerProfiles().updateProfilePassword(row.id);
    }
}

namespace {

// A profile whose secret is already in the secure store and whose row and channels wait to be
// rewritten.
struct PlaylistMove {
    qint64 id;
    PlaylistAddress::Parts parts;
};

// The profile rows and the channel addresses carrying their secrets, in their stored form, in one
// transaction; gives the number of channels removed. (Not a coroutine: the moves go straight into the job.)
QCoro::Task<qsizetype> rewriteToStoredForm(AppDatabase& database, std::vector<PlaylistMove> moves) {
    return database.transaction([moves = std::move(moves)](DatabaseConnection& c) {
        const TableSet profiles = tableBit(tables::profiles);
        const TableSet channels = tableBit(tables::channels);
        qsizetype removed = 0;
        for (const PlaylistMove& move : moves) {
            const PlaylistAddress::Parts& p = move.parts;
            // Address and marker change in one statement, and from then on _hydratePasswords()
            // fetches the secret for this row.
            c.execute("UPDATE profiles SET url = ?, username = ?, password = ? WHERE id = ?",
                      {p.address, p.username, kMarker, move.id}, profiles);
            // Only rows that hold the password, as it is or percent-encoded, can need a change.
            const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(p.password));
            // The password "p@ss" is looked for as typed and as "p%40ss"; the lowercased
            // comparison also finds "%2F" written as "%2f". This search only picks candidates:
            // stripOwnCredentials() decides about each address.
            const auto found = c.select("SELECT rowid AS row, stream_url FROM channels WHERE instr(stream_url, ?) > 0 "
                                        "OR instr(stream_url, ?) > 0 OR instr(lower(stream_url), lower(?)) > 0",
                                        {p.password, StreamUrlBuilder::encodeCredential(p.password), encoded});
            for (const SqlRow& channel : found) {
                const qint64 row = channel.readInt("row");
                const QString address = channel.readString("stream_url");
                const auto stored = StreamUrlBuilder::stripOwnCredentials(address, p.address, p.username, p.password);
                if (!stored) {
                    // The same rule as when the list is loaded: an address whose secret could not be put back
                    // is not kept.
                    c.deleteWhere(ChannelData::table(), "rowid = ?", {row});
                    ++removed;
                } else if (*stored != address) {
                    // An address that already equals its stored form is left unwritten.
                    c.execute("UPDATE channels SET stream_url = ? WHERE rowid = ?", {*stored, row}, channels);
                }
            }
        }
        return removed;
    });
}

} // namespace

QCoro::Task<> ProfileLocalDatasource::migratePlaylistSecrets() {
    if (playlistMigrationStarted_) co_return;
    // A flag of its own, so that running the password migration does not keep this one from
    // running.
    playlistMigrationStarted_ = true;
    std::vector<PlaylistMove> moves;
    const auto rows = co_await database_->providerProfiles().getProfiles();
    for (const auto& row : rows) {
        // The other kinds keep their password in its own column, which
        // migratePasswordsToSecureStorage() takes care of.
        if (ProviderType::fromString(row.profileType) != ProviderType::m3u) continue;
        PlaylistAddress::Parts parts = PlaylistAddress::split(row.url);
        if (parts.password.isEmpty()) continue;
        // The secrets are written first: a row never carries the marker without its entry, and a failure
        // here leaves every row as it was for the next start.
        co_await secureStorage_->saveProfilePassword(row.id, parts.password);
        moves.push_back({row.id, std::move(parts)});
    }
    if (moves.empty()) co_return;
    // Counted before the list is moved into the rewrite, because the log line below still needs
    // the number.
    const qsizetype count = qsizetype(moves.size());
    const qsizetype removed = co_await rewriteToStoredForm(*database_, std::move(moves));
    // Logged once the transaction has succeeded, with counts only and no address.
    klog::line(QStringLiteral("[SECURITY] %1 playlist address(es) moved their secret to the secure store").arg(count));
    if (removed > 0)
        klog::line(QStringLiteral("[SECURITY] %1 channel(s) removed: their address holds the account's credentials "
                                  "where they cannot be put back")
                       .arg(removed));
}
