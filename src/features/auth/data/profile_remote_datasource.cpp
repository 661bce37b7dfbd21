#include "features/auth/data/profile_remote_datasource.h"

#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/network/cancel_token.h"
#include "core/network/http_client.h"
#include "core/network/http_failure.h"
#include "core/providers/fast_ogt_provider.h"
#include "core/utils/m3u_parser.h"
#include "platform/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

using namespace std::chrono_literals;

const QString ProfileRemoteDatasource::kExampleServer = QStringLiteral("http://fournisseur.example.com:8080");

namespace {

const QString kInvalidAnswer = QStringLiteral(
    "Réponse serveur invalide.\nVérifiez l'URL et vos identifiants.\nSi vous êtes en France, le serveur est peut-être "
    "bloqué par votre FAI → utilisez un VPN.");

// A check that failed in a way none of the known answers covers.
class UnexpectedAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QJsonValue decode(const HttpResponse& response) {
    if (!response.json.isUndefined()) return response.json;
    // A JSON answer that is no object or list is no usable answer either; it is never taken for text.
    if (response.header("Content-Type").toLower().contains("json")) return QJsonValue(QJsonValue::Null);
    // Many panels send their JSON as text/html: read it as JSON when it is JSON.
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(response.body, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    if (response.body.trimmed().isEmpty()) return QJsonValue(QJsonValue::Null);
    return QJsonValue(QString::fromUtf8(response.body));
}

// "auth" as the panels send it: 1, "1" or true accept; 0, "0" or false refuse. A panel that sends no flag
// is taken at its word, as before.
bool refusesAccount(const QJsonValue& auth) {
    if (auth.isDouble()) return auth.toDouble() == 0;
    if (auth.isBool()) return !auth.toBool();
    if (auth.isString()) return auth.toString().trimmed() == QStringLiteral("0");
    return false;
}

QJsonObject check(const QJsonValue& answer) {
    if (answer.isString()) {
        const QString text = answer.toString();
        if (text.contains(QStringLiteral("bloqu")) || text.contains(QStringLiteral("violation")) ||
            text.contains(QStringLiteral("droits de diffusion")))
            throw AuthException(QStringLiteral("🔒 Serveur bloqué par votre FAI.\nActivez votre VPN et réessayez."));
        throw AuthException(
            QStringLiteral("\u26A0\uFE0F Connexion impossible.\nVérifiez votre VPN et l'URL du serveur."));
    }
    if (answer.isObject() && answer.toObject().contains(QStringLiteral("user_info"))) {
        const QJsonObject root = answer.toObject();
        const QJsonValue info = root.value(QStringLiteral("user_info"));
        if (info.isNull()) throw AuthException(QStringLiteral("Impossible de lire les infos utilisateur"));
        if (!info.isObject()) throw UnexpectedAnswer("user_info is not an object");
        const QJsonObject user = info.toObject();
        const QString status = user.value(QStringLiteral("status")).toVariant().toString();
        if (status == QStringLiteral("Disabled") || status == QStringLiteral("Banned"))
            throw AuthException(QStringLiteral("Compte ") + status);
        // Panels refuse wrong credentials with status 200 and "auth": 0 (a number, a text or false);
        // taking that for a sign-in would enter a profile the server will serve nothing to.
        if (refusesAccount(user.value(QStringLiteral("auth"))))
            throw AuthException(QStringLiteral("Authentification échouée: ") +
                                (status.isEmpty() ? QStringLiteral("Disabled") : status));
        return root;
    }
    throw AuthException(kInvalidAnswer);
}

} // namespace

ProfileRemoteDatasource::ProfileRemoteDatasource(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

QString ProfileRemoteDatasource::transportMessage(const HttpFailure& failure, const QString& url) {
    const QString kind = toString(failure.kind);
    const auto transport = failure.causeAs<TransportException>();
    QString detail = failure.causeText();
    if (detail.isEmpty()) detail = failure.message;
    if (detail.isEmpty()) detail = QStringLiteral("Aucun détail");
    const QString lower = detail.toLower();
    const bool hasStatus = failure.response.has_value() && failure.response->statusCode > 0;

    // A refused answer is said as every screen says it: its size and exception are for the log.
    if (failure.kind == HttpFailureKind::tooLarge || failure.kind == HttpFailureKind::tooLong) {
        klog::line(QStringLiteral("[AUTH] Sign-in answer refused: ") + failure.message);
        return failureText(FailureKind::oversizedAnswer);
    }
    if (failure.kind == HttpFailureKind::connectionTimeout || failure.kind == HttpFailureKind::receiveTimeout)
        return QStringLiteral(
                   "Timeout : le serveur ne répond pas après 10s.\nEssayez avec un VPN si vous êtes en France.\n[") +
               kind + QStringLiteral("] ") + url;
    // The transport files host-lookup and TLS failures under connection errors: they keep their own
    // advice here, which is the useful one.
    const bool hostLookup = (transport && transport->networkError() == QNetworkReply::HostNotFoundError) ||
                            lower.contains(QStringLiteral("failed host lookup")) ||
                            lower.contains(QStringLiteral("nodename nor servname"));
    const bool tls = failure.isTlsError() || lower.contains(QStringLiteral("handshake")) ||
                     lower.contains(QStringLiteral("ssl")) || lower.contains(QStringLiteral("certificate"));
    if (!hasStatus && tls)
        return QStringLiteral(
                   "Erreur SSL/TLS : le serveur n'accepte pas la connexion sécurisée.\nEssayez avec http:// au "
                   "lieu de https://\n[SSL] ") +
               detail;
    if (!hasStatus && hostLookup)
        return QStringLiteral("Nom de domaine introuvable : \"") + url +
               QStringLiteral("\"\nVérifiez l'URL et le port (ex: ") + kExampleServer + QStringLiteral(")\n[DNS] ") +
               detail;
    if (failure.kind == HttpFailureKind::connectionError)
        return QStringLiteral("Connexion impossible.\nVérifiez l'URL (format: ") + kExampleServer +
               QStringLiteral(")\n[Erreur: ") +
               (failure.causeText().isEmpty() ? QStringLiteral("connectionError") : failure.causeText()) +
               QLatin1Char(']');
    if (!hasStatus)
        return QStringLiteral("Erreur réseau [") + kind + QStringLiteral("]\nDétail : ") + detail +
               QStringLiteral("\nURL : ") + url;
    const int status = failure.response->statusCode;
    const QString said = QStringLiteral("Le serveur a répondu HTTP ") + QString::number(status) + QStringLiteral(".\n");
    // A server error is the server's own fault: the credentials were never judged, and the address it failed
    // on adds nothing the user can act on.
    if (status == 520 || status == 521)
        return said + QStringLiteral("Serveur bloqué par Cloudflare → essayez avec un VPN.");
    if (status >= 500 && status <= 599)
        return said + QStringLiteral("Le serveur est en erreur de son côté : réessayez dans quelques minutes.");
    return said + QStringLiteral("Vérifiez vos identifiants.") + QStringLiteral("\n[HTTP ") + QString::number(status) +
           QStringLiteral(" sur ") + url + QLatin1Char(']');
}

QUrl ProfileRemoteDatasource::apiUrl(const QString& url, const QString& username, const QString& password) {
    QUrl address(url + QStringLiteral("/player_api.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), QString::fromLatin1(QUrl::toPercentEncoding(username)));
    query.addQueryItem(QStringLiteral("password"), QString::fromLatin1(QUrl::toPercentEncoding(password)));
    address.setQuery(query);
    return address;
}

QCoro::Task<QJsonObject> ProfileRemoteDatasource::validateXtreamCredentials(QString url, QString username,
                                                                            QString password) {
    const QUrl address = apiUrl(url, username, password);

    RequestOptions options;
    options.sendTimeout = 10s;
    options.receiveTimeout = 10s;
    // The message table needs the transport's own kind, cause and status, not the client's rewording.
    options.rawFailure = true;
    try {
        const HttpResponse response = co_await client_->get(address, options);
        co_return check(decode(response));
    } catch (const AuthException&) { throw; } catch (const NetworkException&) {
        throw;
    } catch (const HttpFailure& failure) {
        throw NetworkException(transportMessage(failure, url));
    } catch (const std::exception& e) {
        const QString typeName = dynamic_cast<const UnexpectedAnswer*>(&e) ? QStringLiteral("TypeError")
                                 : dynamic_cast<const KrvException*>(&e) ? errorText(e).section(QLatin1Char(':'), 0, 0)
                                                                         : QStringLiteral("Exception");
        throw AuthException(QStringLiteral("Erreur inattendue : ") + typeName +
                            QStringLiteral("\nVérifiez l'URL (ex: ") + kExampleServer + QStringLiteral(")\nDétail : ") +
                            errorText(e));
    }
}

QCoro::Task<> ProfileRemoteDatasource::checkFastOgt(QString url, QString username, QString password) {
    FastOgtProvider client(client_, url, std::move(username), std::move(password));
    if (!co_await client.authenticate()) throw client.refusal();
}

std::optional<PlaylistRefused::Reason> ProfileRemoteDatasource::judgePlaylist(QByteArrayView start, bool whole) {
    using Reason = PlaylistRefused::Reason;
    const QByteArrayView text = M3uParser::trimmed(start);
    if (text.isEmpty()) return Reason::empty;
    if (!text.startsWith(QByteArrayView("#EXTM3U")) && !text.contains(QByteArrayView("#EXTINF")))
        return Reason::notPlaylist;
    // A cut answer ends in the middle of a line: only the lines read whole are judged.
    QByteArrayView lines = start;
    if (!whole) lines = lines.first(lines.lastIndexOf('\n') + 1);
    if (M3uParser::_parseSync(lines).isEmpty()) return Reason::noChannel;
    return std::nullopt;
}

QCoro::Task<> ProfileRemoteDatasource::checkPlaylist(QString url) {
    // Only the web is fetched: the network layer would also read local files and inline data.
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        address.host().isEmpty())
        throw PlaylistRefused(PlaylistRefused::Reason::scheme);

    // The start is kept and the transfer stopped once it is long enough to judge.
    auto start = std::make_shared<QByteArray>();
    auto stop = std::make_shared<CancelToken>();
    RequestOptions options;
    options.connectTimeout = 10s;
    options.receiveTimeout = 10s;
    options.rawFailure = true;
    // Only the start is read, whatever the playlist's announced length (tens of megabytes for a large panel):
    // the prefix is this request's ceiling.
    options.maxBodyBytes = 0;
    options.cancelToken = stop;
    options.onChunk = [start, stop](const QByteArray& piece) {
        const qsizetype room = kPlaylistPrefix - start->size();
        if (room <= 0) return;
        start->append(piece.first(std::min(room, piece.size())));
        if (start->size() >= kPlaylistPrefix) stop->cancel();
    };
    try {
        co_await client_->get(address, options);
    } catch (const HttpFailure& failure) {
        if (failure.kind != HttpFailureKind::cancel || !stop->isCancelled())
            throw NetworkException(transportMessage(failure, url));
    }
    // A transfer that ended just as it was stopped still had more than was kept.
    const bool whole = !stop->isCancelled();
    QFuture<std::optional<PlaylistRefused::Reason>> judging =
        QtConcurrent::run([start, whole] { return judgePlaylist(QByteArrayView(*start), whole); });
    const std::optional<PlaylistRefused::Reason> refusal = co_await judging;
    if (refusal) throw PlaylistRefused(*refusal);
}
