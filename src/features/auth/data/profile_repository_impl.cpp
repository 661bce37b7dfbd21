/*
 * Joins the local profile store and the remote account checks behind one interface, turning stored
 * rows into Profile values on the way out. The add methods insert a row and then mark it active,
 * without contacting the server. The checks ask the server and store nothing, so a caller that
 * wants both awaits the check first. Methods that only forward return the store's task itself, so
 * its exceptions reach the caller as they are.
 */
#include "features/auth/data/profile_repository_impl.h"

#include "core/errors/exceptions.h"
#include "core/errors/failures.h"
#include "features/auth/data/profile_local_datasource.h"
#include "features/auth/data/profile_remote_datasource.h"

namespace {
QList<Profile> toEntities(const QList<ProfileData>& rows) {
    QList<Profile> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out << ProfileRepositoryImpl::toEntity(row);
    return out;
}
} // namespace

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<ProfileLocalDatasource> local,
                                             std::shared_ptr<ProfileRemoteDatasource> remote)
    : local_(std::move(local)), remote_(std::move(remote)) {}

// The values are matched to Profile's fields by position, so their order must follow the
// declaration. Several neighbours are QStrings, and swapping two of them would still compile.
Profile ProfileRepositoryImpl::toEntity(const ProfileData& row) {
    return Profile{row.id,         row.name,     row.url,
                   row.username,   row.password, ProviderType::fromString(row.profileType),
                   row.macAddress, row.isActive, row.createdAt};
}

// Expects a row that is already inserted, since its id is what gets marked active.
QCoro::Task<Profile> ProfileRepositoryImpl::activate(ProfileData row) {
    co_await local_->setActiveProfile(row.id);
    Profile profile = toEntity(row);
    // The row was read before it was marked, so the flag is set by hand; otherwise the caller
    // would get a profile that contradicts the store.
    profile.isActive = true;
    co_return profile;
}

QCoro::Task<Profile> ProfileRepositoryImpl::addXtreamProfile(QString name, QString url, QString username,
                                                             QString password) {
    auto row = co_await local_->insertXtreamProfile(name, url, username, password);
    co_return co_await activate(std::move(row));
}

QCoro::Task<Profile> ProfileRepositoryImpl::addFastOgtProfile(QString name, QString url, QString username,
                                                              QString password) {
    auto row = co_await local_->insertFastOgtProfile(name, url, username, password);
    co_return co_await activate(std::move(row));
}

QCoro::Task<Profile> ProfileRepositoryImpl::addM3UProfile(QString name, QString url) {
    auto row = co_await local_->insertM3UProfile(name, url);
    co_return co_await activate(std::move(row));
}

QCoro::Task<> ProfileRepositoryImpl::switchProfile(qint64 id) { return local_->setActiveProfile(id); }

QCoro::Task<> ProfileRepositoryImpl::deleteProfile(qint64 id) { return local_->deleteProfile(id); }

QCoro::Task<> ProfileRepositoryImpl::saveProfilePassword(qint64 id, QString password) {
    return local_->saveProfilePassword(id, std::move(password));
}

QCoro::Task<QList<Profile>> ProfileRepositoryImpl::firstProfiles() {
    const auto rows = co_await local_->watchProfiles().first();
    co_return toEntities(rows);
}

ProfileListStream ProfileRepositoryImpl::watchProfiles() {
    ProfileListStream stream;
    // Both functions capture this, so the stream must not be used once the repository is gone. The
    // reading is left to a member coroutine, which keeps no reference to the lambda while
    // suspended.
    stream.first = [this] { return firstProfiles(); };
    stream.listen = [this](QObject* context, ProfileListStream::OnData onData, ProfileListStream::OnError onError) {
        // The caller gets the store's own stop function; only the rows are converted on their way
        // to onData, while errors go straight to onError.
        return local_->watchProfiles().listen(
            context, [onData](const QList<ProfileData>& rows) { onData(toEntities(rows)); }, std::move(onError));
    };
    return stream;
}

QCoro::Task<std::optional<Profile>> ProfileRepositoryImpl::getActiveProfile() {
    const auto row = co_await local_->getActiveProfile();
    if (!row) co_return std::nullopt;
    co_return std::optional<Profile>(toEntity(*row));
}

QCoro::Task<std::optional<QString>> ProfileRepositoryImpl::getActiveProfileAddress() {
    return local_->getActiveProfileAddress();
}

// The server's decoded answer is dropped: returning at all means the account was accepted. Auth
// and network errors keep their message under the matching Failure, and any other std::exception
// becomes UnknownFailure, which AuthBloc reports by kind instead of by message.
QCoro::Task<bool> ProfileRepositoryImpl::validateXtreamCredentials(QString url, QString username, QString password) {
    try {
        co_await remote_->validateXtreamCredentials(url, username, password);
    } catch (const AuthException& e) { throw AuthFailure(e.message()); } catch (const NetworkException& e) {
        throw NetworkFailure(e.message());
    } catch (const std::exception& e) { throw UnknownFailure(errorText(e)); }
    co_return true;
}

// Nothing is caught here: SignInRefused must arrive intact, because AuthBloc picks its text from
// the reason inside. An address that cannot be normalized throws before the server is asked.
QCoro::Task<> ProfileRepositoryImpl::checkFastOgt(QString url, QString username, QString password) {
    // The address the profile would be stored with: the server is tried where it will be reached.
    const QString address = ProfileLocalDatasource::_normalizeUrl(url);
    co_await remote_->checkFastOgt(address, std::move(username), std::move(password));
}

// Only network errors are translated. PlaylistRefused passes through with its reason, which
// AuthBloc needs to choose the message.
QCoro::Task<> ProfileRepositoryImpl::checkPlaylist(QString url) {
    try {
        co_await remote_->checkPlaylist(url);
    } catch (const NetworkException& e) { throw NetworkFailure(e.message()); }
}
