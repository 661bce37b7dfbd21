/*
 * Signs in with a JSON login, keeps the token it receives and sends it with each catalogue
 * request. The catalogue getters go through _get(), most of them by way of list(), and _get()
 * hands the request to fetch(). authenticate() must have succeeded before the first of them, since
 * _get() throws without a token. The outcome of a failed login is kept in lastError_ and
 * lastRefusal_, which refusal() packs into one error. Playback addresses are built from the
 * username and password instead of the token.
 */
#include "core/providers/fast_ogt_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"
#include "core/providers/stream_url_builder.h"

#include <QJsonDocument>

#include <stdexcept>

using namespace provider_request;

// The trailing slash is dropped because the paths appended later bring their own leading slash.
FastOgtProvider::FastOgtProvider(std::shared_ptr<HttpClient> http, const QString& host, QString username,
                                 QString password)
    : http_(std::move(http)),
      base_(withoutTrailingSlash(host)),
      username_(std::move(username)),
      password_(std::move(password)) {}

QString FastOgtProvider::kindName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::Object: return QStringLiteral("map");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Bool: return QStringLiteral("bool");
    // Both null and undefined end up here.
    default: return QStringLiteral("nothing");
    }
}

// QJsonDocument wraps only arrays and objects, so the scalar kinds are written out by hand.
// Numbers keep six significant digits: 1234567 reads as 1.23457e+06.
QString FastOgtProvider::answerText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Double: return QString::number(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QStringLiteral("null");
    }
}

// Sends the same credentials to the Xtream API and looks for a "user_info" key, whatever it holds.
// Any exception counts as no, so a failed probe leaves the diagnostic of the login untouched.
QCoro::Task<bool> FastOgtProvider::isXtreamServer() {
    try {
        const QueryParams credentials{{QStringLiteral("username"), username_}, {QStringLiteral("password"), password_}};
        const QUrl probe = withQuery(StreamUrlBuilder::xtreamApi(base_), credentials);
        const QJsonValue answer = decode(co_await http_->get(probe));
        co_return answer.isObject() && answer.toObject().contains(QStringLiteral("user_info"));
    } catch (...) { co_return false; }
}

namespace {

using Reason = SignInRefused::Reason;

// What a login request that failed says about the server.
Reason loginFailureReason(const HttpFailure& failure) {
    // A status means the server answered, so it decides before the transport's own kind of failure
    // is looked at: 403 blames the credentials, 503 the server, 404 the address.
    if (const std::optional<int> status = answeredStatus(failure)) {
        if (*status == 401 || *status == 403) return Reason::credentialsRefused;
        if (*status >= 500) return Reason::serverError;
        return Reason::notFastOgt; // no login at that address (404, 405...)
    }
    // Without a status, the more specific causes are tested first and unreachable is what remains.
    if (httpsWouldNotConnect(failure)) return Reason::httpsUnreachable;
    if (failure.kind == HttpFailureKind::tooLarge || failure.kind == HttpFailureKind::tooLong)
        return Reason::answerRefused;
    return Reason::unreachable;
}

// A catalogue request the server turned down for its token.
bool refusesToken(const HttpFailure& failure) {
    // A failure without a status, such as a lost connection, says nothing about the token and must
    // not lead to a new login.
    const std::optional<int> status = answeredStatus(failure);
    return status && (*status == 401 || *status == 403);
}

} // namespace

// The fallback values serve when no failed login has been recorded.
SignInRefused FastOgtProvider::refusal() const {
    return SignInRefused(lastRefusal_.value_or(Reason::credentialsRefused),
                         lastError_.value_or(QStringLiteral("FastOGT login failed")));
}

QCoro::Task<bool> FastOgtProvider::authenticate() {
    // Cleared first, so that a success leaves no old diagnostic behind. token_ is replaced only
    // when a new one arrives.
    lastError_.reset();
    lastRefusal_.reset();
    // C++ does not allow co_await in a catch handler, so the failure is carried out of it and the
    // Xtream probe runs afterwards.
    std::optional<HttpFailure> failure;
    try {
        const QJsonObject body{{QStringLiteral("login"), username_}, {QStringLiteral("password"), password_}};
        RequestOptions options;
        // Kind, status and cause as the transport saw them: they tell the user what went wrong.
        options.rawFailure = true;
        const HttpResponse response =
            co_await http_->post(QUrl(base_ + QStringLiteral("/server/login")),
                                 QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", options);
        const QJsonValue answer = decode(response);
        if (answer.isObject() && answer.toObject().contains(QStringLiteral("token"))) {
            const QJsonValue token = answer.toObject().value(QStringLiteral("token"));
            // A token of another kind is refused rather than converted: {"token": 42} fails the
            // login with "number" in the message.
            if (!token.isString()) {
                lastError_ = QStringLiteral("FastOGT erreur inattendue: le jeton reçu n'est pas un texte (") +
                             kindName(token) + QLatin1Char(')');
                lastRefusal_ = Reason::notFastOgt;
                co_return false;
            }
            token_ = token.toString();
            co_return true;
        }
        QString text = answerText(answer);
        // Keeps the message short when the server sends a whole page: 5000 characters become the
        // first 200 and three dots.
        if (text.size() > 200) text = text.left(200) + QStringLiteral("...");
        lastError_ = QStringLiteral("FastOGT login: pas de token dans la réponse (") + kindName(answer) +
                     QStringLiteral(": ") + text + QLatin1Char(')');
        // A JSON map is the server speaking its API and turning the account down; a page or any other
        // answer is no FastOGT login at all.
        lastRefusal_ = answer.isObject() ? Reason::credentialsRefused : Reason::notFastOgt;
        co_return false;
    } catch (const HttpFailure& e) { failure = e; } catch (const std::exception& e) {
        // Standard exceptions other than a failed request end the login here, without the Xtream
        // probe.
        lastError_ = QStringLiteral("FastOGT erreur inattendue: ") + QString::fromUtf8(e.what());
        lastRefusal_ = Reason::notFastOgt;
        co_return false;
    }
    // A failed request: say how it failed, then check whether this is an Xtream Codes server instead.
    const QString detail = failure->message.isEmpty() ? failure->causeText() : failure->message;
    lastError_ = QStringLiteral("FastOGT login failed: ") + toString(failure->kind) + QStringLiteral(" — ") + detail;
    lastRefusal_ = loginFailureReason(*failure);
    // A positive probe overrides what was just recorded: a 404 on the login path is first
    // notFastOgt, then becomes xtreamServer. Otherwise the first diagnosis stands.
    if (co_await isXtreamServer()) {
        lastError_ = QStringLiteral("Ce serveur utilise l'API Xtream Codes, pas FastOGT. Essayez l'onglet "
                                    "\"Xtream Codes\" à la place.");
        lastRefusal_ = Reason::xtreamServer;
    }
    co_return false;
}

// Takes the token as an argument so that _get() knows exactly which one was refused, even if
// token_ changes while the request is under way.
QCoro::Task<QJsonValue> FastOgtProvider::fetch(QString token, QString action, QueryParams extra,
                                               RequestOptions ceiling) {
    QueryParams params{{QStringLiteral("token"), token}};
    params += extra;
    ceiling.offThread = true; // its lists come whole, and are decoded where they are received
    co_return decode(
        co_await http_->get(withQuery(base_ + QStringLiteral("/server/") + action, params), std::move(ceiling)));
}

QCoro::Task<QJsonValue> FastOgtProvider::_get(QString action, QueryParams extra, RequestOptions ceiling) {
    if (!token_) throw std::logic_error("FastOGT: non authentifie. Appelez authenticate() d'abord.");
    // Remembered for comparison after a refusal. If two calls both fail with token A and the first
    // signs in and gets B, the second finds token_ different from A, skips the login and repeats
    // its request with B.
    const QString used = *token_;
    try {
        co_return co_await fetch(used, action, extra, ceiling);
    } catch (const HttpFailure& failure) {
        // Other failures go straight to the caller. A refused token falls out of the handler,
        // because the new login and the second request have to be awaited outside it.
        if (!refusesToken(failure)) throw;
    }
    // A server restarted since the login no longer knows its token: sign in again once (unless a call that
    // met the same refusal already did) and ask again.
    if (token_ == used && !co_await authenticate()) throw refusal();
    // Reads token_ afresh to use the renewed one. Nothing catches a second refusal here, so one
    // call signs in at most once.
    co_return co_await fetch(*token_, action, extra, ceiling);
}

QCoro::Task<QJsonArray> FastOgtProvider::list(QString action, std::optional<QString> categoryId,
                                              RequestOptions ceiling) {
    QueryParams extra;
    // Without a category the parameter is left out altogether, not sent empty.
    if (categoryId) extra.append({QStringLiteral("category_id"), *categoryId});
    co_return asList(co_await _get(action, extra, std::move(ceiling)));
}

QCoro::Task<QJsonArray> FastOgtProvider::getLiveCategories() { return list(QStringLiteral("get_channel_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getLiveStreams(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_channel_list"), std::move(categoryId), answer_ceiling::forList());
}

QCoro::Task<QJsonArray> FastOgtProvider::getVodCategories() { return list(QStringLiteral("get_movie_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getVodStreams(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_movie_list"), std::move(categoryId), answer_ceiling::forList());
}

// Uses the same action as the movie list, narrowed by movie_id, but reads the answer as a map.
QCoro::Task<QJsonObject> FastOgtProvider::getVodInfo(QString vodId) {
    const QueryParams extra{{QStringLiteral("movie_id"), vodId}};
    co_return asMap(co_await _get(QStringLiteral("get_movie_list"), extra));
}

QCoro::Task<QJsonArray> FastOgtProvider::getSeriesCategories() { return list(QStringLiteral("get_series_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getSeries(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_series"), std::move(categoryId), answer_ceiling::forList());
}

// Makes two requests in turn, the profile and then the episodes, and joins them in one map. If
// either throws, no partial series is returned. The inserted list replaces any "episodes" value
// the profile already had.
QCoro::Task<QJsonObject> FastOgtProvider::getSeriesInfo(QString seriesId) {
    const QueryParams profile{{QStringLiteral("id"), seriesId}};
    const QueryParams episodeList{{QStringLiteral("series_id"), seriesId}};
    QJsonObject series = asMap(co_await _get(QStringLiteral("get_series_profile"), profile));
    const QJsonArray episodes = asList(co_await _get(QStringLiteral("get_series_episode"), episodeList));
    series.insert(QStringLiteral("episodes"), episodes);
    co_return series;
}

// For id 42 this gives base/username/password/42. Only the credentials are encoded; the id goes in
// as given and the extension is ignored.
QString FastOgtProvider::buildVodUrl(const QString& streamId, const QString&) const {
    return base_ + QLatin1Char('/') + StreamUrlBuilder::encodeCredential(username_) + QLatin1Char('/') +
           StreamUrlBuilder::encodeCredential(password_) + QLatin1Char('/') + streamId;
}

// The server publishes episodes under the same path shape as movies.
QString FastOgtProvider::buildSeriesUrl(const QString& episodeId, const QString& extension) const {
    return buildVodUrl(episodeId, extension);
}
