/*
 * Turns account operations into HTTP calls under one base URL and unwraps the JSON answers. A call
 * goes through _get, _post, _postWritten or _delete to send, which builds the request and runs it
 * on the client that carries the interceptor; an HttpFailure leaves send as the exception picked
 * by handleHttpError. Sign-in and registration also store the answer's tokens in the AccountTokens
 * object shared with the interceptor, so later requests find their bearer there. Sign-out empties
 * that store and emits ended, the signal the interceptor's forced logout also triggers.
 */
#include "core/network/api_client.h"

#include "core/errors/exceptions.h"
#include "core/network/account_tokens.h"
#include "core/network/api_interceptor.h"
#include "core/network/certificate_pinner.h"
#include "core/security/secure_storage.h"
#include "platform/deployment_config.h"
#include "platform/log.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <cmath>

namespace {

const QString kUnavailable = QStringLiteral("Erreur réseau inattendue");

// Takes "message" first, then "error", and accepts strings alone: {"message":["a"],"error":"Bad
// Request"} gives "Bad Request". No response, or a body that is not a JSON object, gives none, and
// the caller's fixed text is used.
std::optional<QString> serverMessage(const HttpFailure& failure) {
    if (!failure.response) return std::nullopt;
    const auto document = QJsonDocument::fromJson(failure.response->body);
    if (!document.isObject()) return std::nullopt;
    const auto object = document.object();
    if (object.value("message").isString()) return object.value("message").toString();
    if (object.value("error").isString()) return object.value("error").toString();
    return std::nullopt;
}

// Built outside the coroutines: GCC 12 rejects braced JSON initialisers inside them.
QJsonObject single(const QString& key, const QJsonValue& value) {
    QJsonObject object;
    object.insert(key, value);
    return object;
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<SecureStorage> storage)
    : ApiClient(std::move(storage), DeploymentConfig::current(), HttpClientOptions{}) {}

// The initialisers run in the order the header declares the members: storage_ has to come before
// tokens_, which calls store() on it, so `storage` must not be null. baseUrl_ has to be set before
// buildHttpClient runs, because the interceptor gets its own copy there.
ApiClient::ApiClient(std::shared_ptr<SecureStorage> storage, const DeploymentConfig& config,
                     HttpClientOptions transport)
    : storage_(std::move(storage)),
      tokens_(std::make_shared<AccountTokens>(storage_->store())),
      sessionEvents_(std::make_shared<AccountSessionEvents>()),
      baseUrl_(baseUrlFor(config)) {
    // Set before buildHttpClient, which copies the options into both clients, so the refresh calls
    // undergo the same pin check as the others. The lambda shares ownership of the pinner and
    // therefore does not depend on this object's lifetime.
    auto pinner = std::make_shared<const CertificatePinner>(config.certificatePins);
    transport.peerCheck = [pinner](const QList<QSslCertificate>& chain, const QString& host) {
        return pinner->acceptsChain(chain, host);
    };
    client_ = buildHttpClient(transport);
    // _interceptor exists once buildHttpClient has returned. The weak pointer makes a forced
    // logout that comes after this client has gone do nothing, instead of emitting on a destroyed
    // object.
    _interceptor->setOnForcedLogout([events = std::weak_ptr<AccountSessionEvents>(sessionEvents_)] {
        if (auto alive = events.lock()) emit alive->ended();
    });
}

ApiClient::~ApiClient() = default;

QString ApiClient::baseUrlFor(const DeploymentConfig& config) {
    QString host = config.accountHost.trimmed();
    if (host.startsWith("https://")) host = host.mid(8);
    // Tokens and passwords never travel in clear: any other scheme leaves the service unavailable.
    if (host.isEmpty() || host.contains("://") || host.contains('/')) return {};
    const QUrl url("https://" + host + "/api");
    return url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}

// Builds two clients with the same options but attaches the interceptor to the main one alone.
// Refreshes and resends go through refreshClient_, so a 401 there cannot enter onError again and
// start a refresh inside a refresh. Also fills _interceptor and refreshClient_, so it needs
// storage_, tokens_ and baseUrl_ ready.
std::shared_ptr<HttpClient> ApiClient::buildHttpClient(const HttpClientOptions& transport) {
    HttpClientOptions options = transport;
    options.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    options.connectTimeout = std::chrono::seconds(10);
    options.sendTimeout = std::chrono::milliseconds(0);
    options.receiveTimeout = std::chrono::seconds(15);
    auto main = std::make_shared<HttpClient>(options);
    refreshClient_ = std::make_shared<HttpClient>(options);
    _interceptor = std::make_shared<ApiInterceptor>(storage_, refreshClient_, tokens_, baseUrl_);
    main->addInterceptor(_interceptor);
    return main;
}

// Gives callers an object whatever the body was. {"data":{"id":7},"ok":true} becomes {"id":7},
// dropping the siblings of "data"; a bare [1,2] becomes {"data":[1,2]}, the same shape as a body
// that already wraps its list. Text that is not JSON is kept under "data", and an empty body gives
// an empty object.
QJsonObject ApiClient::_parseResponse(const QByteArray& body) {
    if (body.isEmpty()) return {};
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return QJsonObject{{"data", QString::fromUtf8(body)}};
    if (document.isArray()) return QJsonObject{{"data", document.array()}};
    const QJsonObject object = document.object();
    if (object.value("data").isObject()) return object.value("data").toObject();
    return object;
}

// Returns the exception instead of throwing it, so the caller chooses where it is raised; the
// result is not null on any path. The server's own message is preferred where a case uses
// `message`; time-outs, connection errors and 429 keep their fixed text.
std::exception_ptr ApiClient::handleHttpError(const HttpFailure& failure) {
    const auto message = serverMessage(failure);
    const auto status = failure.response ? std::optional<int>(failure.response->statusCode) : std::nullopt;
    switch (failure.kind) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
        return std::make_exception_ptr(NetworkException("Le serveur Nexalo ne répond pas. Vérifiez votre connexion."));
    case HttpFailureKind::badResponse:
        // A bad response without a status counts as 0 and lands in the default case, where the
        // text shows "null" and the exception carries no status. A 500 without a usable message
        // gives "Erreur serveur (500)".
        switch (status.value_or(0)) {
        case 401: return std::make_exception_ptr(AuthException(message.value_or("Session expirée")));
        case 403: return std::make_exception_ptr(AuthException(message.value_or("Accès refusé")));
        case 404: return std::make_exception_ptr(ServerException(message.value_or("Ressource introuvable"), 404));
        case 409:
            return std::make_exception_ptr(
                ServerException(message.value_or("Conflit — cette ressource existe déjà"), 409));
        case 429:
            return std::make_exception_ptr(ServerException("Trop de requêtes — réessayez dans quelques instants", 429));
        default: {
            const QString shown = status ? QString::number(*status) : QStringLiteral("null");
            return std::make_exception_ptr(ServerException(message.value_or("Erreur serveur (" + shown + ")"), status));
        }
        }
    case HttpFailureKind::connectionError:
        return std::make_exception_ptr(
            NetworkException("Impossible de contacter le serveur Nexalo. Vérifiez votre connexion internet."));
    // Named one by one instead of under a default, so a compiler that warns about unhandled enum
    // values can point at a kind added later. They share the general NetworkException below the
    // switch.
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::tooLong:
    case HttpFailureKind::badCertificate:
    case HttpFailureKind::cancel:
    case HttpFailureKind::unknown: break;
    }
    return std::make_exception_ptr(NetworkException(message.value_or(kUnavailable)));
}

// The parameters are taken by value because the coroutine can suspend in fetch: copies live in its
// frame, while references to a caller's temporaries could dangle by then.
QCoro::Task<HttpResponse> ApiClient::send(QByteArray method, QString path, QMap<QString, QString> query,
                                          std::optional<QByteArray> body) {
    // Checked before a URL is built, since an empty base would leave a bare path such as
    // "/auth/login" as the address.
    if (baseUrl_.isEmpty()) throw ServiceNotConfiguredException(kUnavailable);
    HttpRequest request;
    request.method = method;
    QUrl url(baseUrl_ + path);
    // QMap iterates in key order, so the leaderboard query reads "?friendsOnly=true&limit=50"
    // whatever the order of insertion. An empty map leaves the URL without a "?".
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (auto it = query.cbegin(); it != query.cend(); ++it) q.addQueryItem(it.key(), it.value());
        url.setQuery(q);
    }
    request.url = url;
    if (body) request.body = *body;
    // Only HttpFailure is translated; other exceptions pass through as they are. The success path
    // has already returned, so `error` is set when the rethrow is reached, which
    // std::rethrow_exception requires.
    std::exception_ptr error;
    try {
        co_return co_await client_->fetch(request);
    } catch (const HttpFailure& failure) { error = handleHttpError(failure); }
    std::rethrow_exception(error);
}

QCoro::Task<QJsonObject> ApiClient::_get(QString path, QMap<QString, QString> query) {
    const auto response = co_await send(QByteArrayLiteral("GET"), path, query);
    co_return _parseResponse(response.body);
}

QCoro::Task<QJsonObject> ApiClient::_post(QString path, std::optional<QJsonObject> body) {
    std::optional<QByteArray> written;
    // No body and an empty object differ: the first leaves the request body unset, the second
    // sends "{}".
    if (body) written = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    const auto response = co_await send(QByteArrayLiteral("POST"), path, {}, written);
    co_return _parseResponse(response.body);
}

QCoro::Task<QJsonObject> ApiClient::_postWritten(QString path, QByteArray body) {
    const auto response = co_await send(QByteArrayLiteral("POST"), path, {}, body);
    co_return _parseResponse(response.body);
}

QCoro::Task<> ApiClient::_delete(QString path) { co_await send(QByteArrayLiteral("DELETE"), path); }

// Expects the answer already unwrapped by _parseResponse. Each value is written only if the answer
// has it, so a missing refresh token or user id leaves the stored one in place.
QCoro::Task<> ApiClient::_storeTokens(QJsonObject answer) {
    const QJsonValue access = answer.value("accessToken");
    const QJsonValue refresh = answer.value("refreshToken");
    const QJsonValue id = answer.value("user").toObject().value("id");
    if (access.isString()) co_await tokens_->write(AccountTokens::kAccessToken, access.toString());
    if (refresh.isString()) co_await tokens_->write(AccountTokens::kRefreshToken, refresh.toString());
    if (!id.isUndefined() && !id.isNull()) {
        // A numeric id is printed as an integer: 1234567 is stored as "1234567", where
        // QString::number on the double would give "1.23457e+06".
        const QString text = id.isDouble() ? QString::number(id.toInteger()) : id.toVariant().toString();
        co_await tokens_->write(AccountTokens::kUserId, text);
    }
}

QCoro::Task<QJsonObject> ApiClient::login(QString email, QString password) {
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    auto answer = co_await _post(QStringLiteral("/auth/login"), body);
    // Awaited before the answer is handed out, so a caller that resumes can send authenticated
    // requests at once. If the request fails, the exception skips this step and the stored tokens
    // stay as they were.
    co_await _storeTokens(answer);
    co_return answer;
}

QCoro::Task<QJsonObject> ApiClient::registerUser(QString email, QString password, std::optional<QString> username) {
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    // Without a username the key is left out altogether, not sent as null.
    if (username) body.insert("username", *username);
    auto answer = co_await _post(QStringLiteral("/auth/register"), body);
    co_await _storeTokens(answer);
    co_return answer;
}

// The request goes first because it needs the access token that removeAll deletes. `ended` follows
// the deletion, so a listener that checks isAuthenticated finds no old token. If the request
// itself led to a forced logout, listeners get `ended` a second time and have to cope with that.
QCoro::Task<> ApiClient::logout() {
    try {
        co_await _post(QStringLiteral("/auth/logout"));
    } catch (const KrvException&) {
        // Signing out never depends on the network.
    }
    co_await tokens_->removeAll();
    emit sessionEvents_->ended();
}

QCoro::Task<QJsonObject> ApiClient::getProfile() { co_return co_await _get(QStringLiteral("/users/me")); }

QCoro::Task<QJsonObject> ApiClient::getLeaderboard(bool friendsOnly, int limit) {
    QMap<QString, QString> query;
    query.insert(QStringLiteral("friendsOnly"), friendsOnly ? QStringLiteral("true") : QStringLiteral("false"));
    query.insert(QStringLiteral("limit"), QString::number(limit));
    co_return co_await _get(QStringLiteral("/friends/leaderboard"), query);
}

QCoro::Task<QJsonObject> ApiClient::addFriend(QString friendCode) {
    co_return co_await _post(QStringLiteral("/friends/add"), single(QStringLiteral("friendCode"), friendCode));
}

QCoro::Task<> ApiClient::removeFriend(QString friendId) {
    // toPercentEncoding also encodes "/", so an id "a/b" becomes "a%2Fb" and stays one path
    // segment.
    co_await _delete(QStringLiteral("/friends/") + QString::fromLatin1(QUrl::toPercentEncoding(friendId)));
}

// A whole number is printed without a fraction, 12 as "12", and 0 is a valid id. Other numbers get
// 17 significant digits, enough to tell any two doubles apart. An empty string or another type
// gives none.
std::optional<QString> ApiClient::friendIdOf(const QJsonObject& answer) {
    const QJsonValue id = answer.value(QStringLiteral("id"));
    if (id.isDouble()) {
        const double n = id.toDouble();
        if (n == std::floor(n)) return QString::number(qint64(n));
        return QString::number(n, 'g', 17);
    }
    if (id.isString() && !id.toString().isEmpty()) return id.toString();
    return std::nullopt;
}

QCoro::Task<QJsonObject> ApiClient::syncProgress(QByteArray writtenBody) {
    co_return co_await _postWritten(QStringLiteral("/sync/progress"), writtenBody);
}

QCoro::Task<QJsonObject> ApiClient::syncFavorites(QByteArray writtenBody) {
    co_return co_await _postWritten(QStringLiteral("/sync/favorites"), writtenBody);
}

QCoro::Task<QJsonObject> ApiClient::getFavorites(std::optional<QDateTime> since) {
    QMap<QString, QString> query;
    // Without a date the parameter is absent and the request carries no query. Milliseconds are
    // kept, so changes within the same second can be told apart.
    if (since) query.insert("since", since->toString(Qt::ISODateWithMs));
    co_return co_await _get(QStringLiteral("/sync/favorites"), query);
}

QCoro::Task<QJsonObject> ApiClient::getProgress(std::optional<QDateTime> since) {
    QMap<QString, QString> query;
    if (since) query.insert("since", since->toString(Qt::ISODateWithMs));
    co_return co_await _get(QStringLiteral("/sync/progress"), query);
}

QCoro::Task<QJsonObject> ApiClient::checkUpdate() {
    QMap<QString, QString> query;
    query.insert(QStringLiteral("version"), QStringLiteral(KRV_APP_VERSION));
    query.insert(QStringLiteral("platform"), platformName());
    co_return co_await _get(QStringLiteral("/updates/check"), query);
}

QString ApiClient::platformName() {
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

// Looks at the store without contacting the service, so an expired token still counts. The read
// waits its turn behind writes and deletions already asked for.
QCoro::Task<bool> ApiClient::isAuthenticated() {
    const auto token = co_await tokens_->read(AccountTokens::kAccessToken);
    co_return token.has_value() && !token->isEmpty();
}
