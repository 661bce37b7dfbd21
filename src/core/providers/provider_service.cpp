/*
 * Builds the client of the active profile, signs it in where its kind needs that, and keeps it for
 * later calls. getProvider answers from the cache, joins a sign-in already running for the same
 * profile, or starts build and shares its outcome through a promise. invalidate raises a
 * generation counter; build compares it after each wait, so a result begun before the call is
 * still returned but no longer cached.
 */
#include "core/providers/provider_service.h"

#include "core/auth/active_profile_key.h"
#include "core/errors/exceptions.h"
#include "core/providers/fast_ogt_provider.h"
#include "core/providers/provider_profile_source.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/streaming_provider.h"
#include "platform/preferences_store.h"

#include <QPromise>
#include <QUrl>

#include <QCoro/QCoroFuture>

ProviderService::ProviderService(std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderProfileSource> profiles,
                                 std::shared_ptr<PreferencesStore> prefs)
    : http_(std::move(http)), profiles_(std::move(profiles)), prefs_(std::move(prefs)) {}

ProviderService::~ProviderService() = default;

std::pair<QString, QString> ProviderService::splitHostPort(const QString& stored) {
    const QUrl url(stored.startsWith(QLatin1String("http")) ? stored : QStringLiteral("http://") + stored,
                   QUrl::StrictMode);
    const int port = url.port();
    if (!url.isValid() || url.host().isEmpty() || port < 0 || port == 80 || port == 443) return {stored, QString()};
    QString host = url.host(QUrl::FullyEncoded);
    // QUrl::host gives an IPv6 address without its brackets; they go back on so that a port
    // appended later stays distinct from the address.
    if (host.contains(u':')) host = QLatin1Char('[') + host + QLatin1Char(']');
    return {url.scheme() + QStringLiteral("://") + host, QString::number(port)};
}

QString ProviderService::pathAfterPort(const QString& stored) {
    const QUrl url(stored.startsWith(QLatin1String("http")) ? stored : QStringLiteral("http://") + stored,
                   QUrl::StrictMode);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

void ProviderService::invalidate() {
    client_.reset();
    profileId_.reset();
    authenticated_ = false;
    // Calls already waiting hold their own copy of the future and still get its result; later
    // calls start a new sign-in.
    inFlight_.reset();
    ++generation_;
}

QCoro::Task<std::shared_ptr<StreamingProvider>> ProviderService::getProvider() {
    const std::optional<int> active = prefs_->getInt(QString::fromLatin1(kActiveProfileKey));
    if (!active) throw AuthException(QStringLiteral("Aucun profil actif"));
    // A copy: QCoro's co_return moves from an lvalue, which would empty the cache.
    if (client_ && profileId_ == active && authenticated_) co_return std::shared_ptr<StreamingProvider>(client_);

    // A call that overlaps a sign-in for the same profile waits for it instead of signing in again.
    if (inFlight_ && inFlight_->profileId == *active && inFlight_->generation == generation_) {
        // Copied because the record is cleared while this call is still waiting on it.
        QFuture<std::shared_ptr<StreamingProvider>> pending = inFlight_->result;
        co_return co_await pending;
    }

    auto promise = std::make_shared<QPromise<std::shared_ptr<StreamingProvider>>>();
    promise->start();
    const quint64 generation = generation_;
    inFlight_ = InFlight{*active, generation, promise->future()};
    // Leaves alone a record that a later call made after an invalidate(), as it carries a newer
    // generation.
    const auto settle = [this, generation] {
        if (inFlight_ && inFlight_->generation == generation) inFlight_.reset();
    };

    std::shared_ptr<StreamingProvider> client;
    try {
        client = co_await build(*active, generation);
    } catch (...) {
        // Cleared before the promise finishes, so a failed attempt is not handed to later calls:
        // they try again. Waiting calls get the same exception as this one.
        settle();
        promise->setException(std::current_exception());
        promise->finish();
        throw;
    }
    settle();
    promise->addResult(client);
    promise->finish();
    co_return client;
}

QCoro::Task<std::shared_ptr<StreamingProvider>> ProviderService::build(int profileId, quint64 generation) {
    const ProviderProfile profile = co_await profiles_->requireActiveProfile();
    const ProviderType type = ProviderType::fromString(profile.profileType);
    const auto [host, port] = splitHostPort(profile.serverUrl);
    const ProviderSettings settings{
        {QStringLiteral("host"), host},
        {QStringLiteral("port"), port},
        {QStringLiteral("path"), port.isEmpty() ? QString() : pathAfterPort(profile.serverUrl)},
        {QStringLiteral("username"), profile.username},
        {QStringLiteral("password"), profile.password},
        {QStringLiteral("url"), profile.serverUrl},
        {QStringLiteral("macAddress"), profile.macAddress}};
    std::shared_ptr<StreamingProvider> client = ProviderFactory::create(type, settings, http_);
    // Read after the profile has arrived, because invalidate() may have run during that wait.
    const bool current = generation == generation_;
    if (current) {
        client_ = client;
        // A profile id of 0 counts as unset, and the id from the preferences is used.
        profileId_ = profile.id ? profile.id : profileId;
        // Keeps getProvider from serving the client out of the cache until its sign-in has
        // succeeded.
        authenticated_ = false;
    }
    // The other kinds count as authenticated at once, without a request.
    if (type != ProviderType::fastogt && type != ProviderType::stalker) {
        if (current) authenticated_ = true;
        co_return client;
    }

    const bool ok = co_await client->authenticate();
    // An invalidate() while signing in makes this result stale for the cache.
    const bool stillCurrent = generation == generation_ && client_ == client;
    if (!ok) {
        if (stillCurrent) {
            client_.reset();
            authenticated_ = false;
        }
        // The kind of refusal goes with the client's own diagnostic, so the user is told which it was.
        if (const auto* fast = dynamic_cast<const FastOgtProvider*>(client.get())) throw fast->refusal();
        if (const auto* portal = dynamic_cast<const StalkerProvider*>(client.get())) throw portal->refusal();
        throw AuthException(QStringLiteral("Echec d'authentification auprès du serveur"));
    }
    if (stillCurrent) authenticated_ = true;
    co_return client;
}
