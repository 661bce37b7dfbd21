#include "core/providers/stalker_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"

#include <QUrl>

using namespace provider_request;

namespace {

// The page's items: "data" when the result is a map holding a list there, the result itself when it is
// a list, else nothing.
QJsonArray pageItems(const QJsonValue& result) {
    if (result.isObject()) return asList(result.toObject().value(QStringLiteral("data")));
    return asList(result);
}

// "total_items" as a number, also when a portal sends it as text.
std::optional<qint64> totalItems(const QJsonValue& result) {
    if (!result.isObject()) return std::nullopt;
    const QJsonValue total = result.toObject().value(QStringLiteral("total_items"));
    if (total.isDouble()) return static_cast<qint64>(total.toDouble());
    if (total.isString()) {
        bool ok = false;
        const qint64 n = total.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

using Reason = SignInRefused::Reason;

// A portal's categories without its "All" entry ("*"), which no channel or movie is filed under.
QJsonArray withoutAllEntry(const QJsonArray& categories) {
    QJsonArray out;
    for (const QJsonValue& category : categories) {
        const QJsonValue id = category.toObject().value(QStringLiteral("id"));
        if (id.isString() && id.toString().trimmed() == QStringLiteral("*")) continue;
        out.append(category);
    }
    return out;
}

bool isTruthy(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() != 0;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        return !text.isEmpty() && text != QStringLiteral("0") &&
               text.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
    }
    return false;
}

// What a failed sign-in request says about the portal.
Reason requestFailureReason(const HttpFailure& failure) {
    if (const std::optional<int> status = answeredStatus(failure)) {
        if (*status == 401 || *status == 403) return Reason::accessForbidden;
        if (*status >= 500) return Reason::serverError;
        return Reason::notPortal;
    }
    if (httpsWouldNotConnect(failure)) return Reason::httpsUnreachable;
    if (failure.kind == HttpFailureKind::tooLarge || failure.kind == HttpFailureKind::tooLong)
        return Reason::answerRefused;
    return Reason::unreachable;
}

// A portal answers its API in JSON; a text ("Authorization failed.") or a 401/403 to a catalogue request
// is its refusal of the session.
bool refusesSession(const QJsonValue& answer) { return answer.isString(); }

bool refusesSession(const HttpFailure& failure) {
    const std::optional<int> status = answeredStatus(failure);
    return status && (*status == 401 || *status == 403);
}

// The address in a set-top box command: the player word ("ffmpeg", "ffrt", ...) before it goes.
QString commandAddress(const QString& command) {
    const QString cmd = command.trimmed();
    const qsizetype scheme = cmd.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : cmd.lastIndexOf(QLatin1Char(' '), scheme) + 1;
    return cmd.mid(start);
}

} // namespace

StalkerProvider::StalkerProvider(std::shared_ptr<HttpClient> http, const QString& portalBase, QString macAddress)
    : http_(std::move(http)), base_(withoutTrailingSlash(portalBase)), mac_(std::move(macAddress)) {}

QString StalkerProvider::_portalUrl() const { return base_ + QStringLiteral("/portal.php"); }

QList<QPair<QByteArray, QByteArray>> StalkerProvider::_authOptions() const {
    QList<QPair<QByteArray, QByteArray>> headers;
    if (token_) headers.append({QByteArray("Authorization"), "Bearer " + token_->toUtf8()});
    headers.append({QByteArray("Cookie"), "mac=" + mac_.toUtf8() + "; stb_lang=en; timezone=Europe/Paris"});
    headers.append({QByteArray("X-User-Agent"), QByteArray("Model: MAG250; Link: WiFi")});
    return headers;
}

QCoro::Task<QJsonValue> StalkerProvider::portalRequest(QString action, QString type, QueryParams extra, bool rawFailure,
                                                       RequestOptions ceiling) {
    QueryParams params{{QStringLiteral("type"), type},
                       {QStringLiteral("action"), action},
                       {QStringLiteral("JsHttpRequest"), QStringLiteral("1-xml")}};
    params += extra;
    HttpRequest request;
    request.method = "GET";
    request.url = withQuery(_portalUrl(), params);
    request.headers = _authOptions();
    request.options = std::move(ceiling);
    request.options.offThread = true; // a portal's lists come whole, and are decoded where they are received
    request.options.rawFailure = rawFailure;
    const HttpResponse response = co_await http_->fetch(std::move(request));
    const QJsonValue answer = decode(response);
    if (answer.isObject() && answer.toObject().contains(QStringLiteral("js"))) {
        co_return answer.toObject().value(QStringLiteral("js"));
    }
    co_return answer;
}

QCoro::Task<QJsonValue> StalkerProvider::_portalGet(QString action, QString type, QueryParams extra,
                                                    RequestOptions ceiling) {
    const std::optional<QString> used = token_;
    std::optional<QJsonValue> answer;
    try {
        answer = co_await portalRequest(action, type, extra, false, ceiling);
    } catch (const HttpFailure& failure) {
        if (!used || !refusesSession(failure)) throw;
    }
    if (answer && (!used || !refusesSession(*answer))) co_return *answer;
    // The portal forgot the session (it restarted): one new handshake (unless a call that met the same
    // refusal already made one), then the request again.
    if (token_ == used && !co_await authenticate()) throw refusal();
    co_return co_await portalRequest(action, type, extra, false, ceiling);
}

QCoro::Task<QJsonArray> StalkerProvider::pagedList(QString action, QString type, QueryParams extra) {
    QJsonArray all;
    for (int page = 1; page <= maxPages; ++page) {
        QueryParams params = extra;
        put(params, QStringLiteral("p"), QString::number(page));
        const QJsonValue result = co_await _portalGet(action, type, params, answer_ceiling::forList());
        const QJsonArray items = pageItems(result);
        for (const QJsonValue& item : items) all.append(item);
        const std::optional<qint64> total = totalItems(result);
        // Without a total, or once it is reached, or on an empty page, there is nothing more to ask for.
        if (!total || all.size() >= *total || items.isEmpty()) break;
    }
    co_return all;
}

bool StalkerProvider::refuse(Reason reason, const QString& detail) {
    lastRefusal_ = reason;
    lastError_ = QStringLiteral("Echec d'authentification auprès du serveur — ") + detail;
    return false;
}

SignInRefused StalkerProvider::refusal() const {
    return SignInRefused(lastRefusal_.value_or(Reason::deviceRefused),
                         lastError_.value_or(QStringLiteral("Echec d'authentification auprès du serveur")));
}

QCoro::Task<bool> StalkerProvider::authenticate() {
    lastRefusal_.reset();
    lastError_.reset();
    std::optional<HttpFailure> failure;
    QString step = QStringLiteral("handshake");
    try {
        // Kind, status and cause as the transport saw them: they tell the user what went wrong.
        const QJsonValue handshake =
            co_await portalRequest(QStringLiteral("handshake"), QStringLiteral("stb"), {}, true);
        if (!handshake.isObject() || !handshake.toObject().contains(QStringLiteral("token"))) {
            // A portal answers in JSON; a page or another text is something else at that address.
            const bool portal = handshake.isObject() || handshake.isArray() ||
                                handshake.toString().contains(QStringLiteral("Authorization"), Qt::CaseInsensitive);
            co_return refuse(portal ? Reason::deviceRefused : Reason::notPortal,
                             QStringLiteral("handshake without token"));
        }
        const QJsonValue token = handshake.toObject().value(QStringLiteral("token"));
        if (!token.isString()) co_return refuse(Reason::deviceRefused, QStringLiteral("handshake token is no text"));
        token_ = token.toString();
        step = QStringLiteral("get_profile");
        const QJsonValue profile =
            co_await portalRequest(QStringLiteral("get_profile"), QStringLiteral("stb"), {}, true);
        if (!profile.isObject()) co_return refuse(Reason::deviceRefused, QStringLiteral("get_profile gave no profile"));
        // A MAC address the portal does not serve gets a profile flagged blocked, and nothing afterwards.
        if (isTruthy(profile.toObject().value(QStringLiteral("blocked"))))
            co_return refuse(Reason::macBlocked, QStringLiteral("get_profile: blocked"));
        co_return true;
    } catch (const HttpFailure& e) { failure = e; } catch (const std::exception& e) {
        co_return refuse(Reason::notPortal, step + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    const QString detail = failure->message.isEmpty() ? failure->causeText() : failure->message;
    co_return refuse(requestFailureReason(*failure),
                     step + QStringLiteral(" failed: ") + toString(failure->kind) + QStringLiteral(" — ") + detail);
}

bool StalkerProvider::isPlaceholder(const QString& address) {
    const QUrl url(address.trimmed());
    return url.host() == QStringLiteral("localhost") && url.path().startsWith(QStringLiteral("/ch/"));
}

QCoro::Task<QString> StalkerProvider::resolveStreamUrl(QString address) {
    if (!isPlaceholder(address)) co_return address;
    const QueryParams extra{{QStringLiteral("cmd"), QStringLiteral("ffmpeg ") + address.trimmed()}};
    const QJsonValue link = co_await _portalGet(QStringLiteral("create_link"), QStringLiteral("itv"), extra);
    const QString resolved = commandAddress(asMap(link).value(QStringLiteral("cmd")).toString());
    // Without an address the placeholder is all there is: opening it fails as any dead stream does.
    co_return resolved.isEmpty() ? address : resolved;
}

QCoro::Task<QJsonArray> StalkerProvider::getLiveCategories() {
    co_return withoutAllEntry(asList(co_await _portalGet(QStringLiteral("get_genres"), QStringLiteral("itv"))));
}

QCoro::Task<QJsonArray> StalkerProvider::getLiveStreams(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("name")}};
    if (categoryId) extra.append({QStringLiteral("genre"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_all_channels"), QStringLiteral("itv"), extra);
}

QCoro::Task<QJsonArray> StalkerProvider::getVodCategories() {
    co_return withoutAllEntry(asList(co_await _portalGet(QStringLiteral("get_categories"), QStringLiteral("vod"))));
}

QCoro::Task<QJsonArray> StalkerProvider::getVodStreams(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("added")}};
    if (categoryId) extra.append({QStringLiteral("category"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_ordered_list"), QStringLiteral("vod"), extra);
}

QCoro::Task<QJsonObject> StalkerProvider::getVodInfo(QString vodId) {
    const QueryParams extra{{QStringLiteral("movie_id"), vodId}};
    const QJsonValue result = co_await _portalGet(QStringLiteral("get_ordered_list"), QStringLiteral("vod"), extra);
    // The portal answers with a page: the movie is its item of that id (or its only one).
    const QJsonArray items = pageItems(result);
    for (const QJsonValue& item : items) {
        const QJsonValue id = item.toObject().value(QStringLiteral("id"));
        if ((id.isString() ? id.toString() : QString::number(id.toDouble())) == vodId) co_return item.toObject();
    }
    if (items.size() == 1) co_return items.first().toObject();
    co_return asMap(result);
}

QCoro::Task<QJsonArray> StalkerProvider::getSeriesCategories() {
    co_return withoutAllEntry(asList(co_await _portalGet(QStringLiteral("get_categories"), QStringLiteral("series"))));
}

QCoro::Task<QJsonArray> StalkerProvider::getSeries(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("added")}};
    if (categoryId) extra.append({QStringLiteral("category"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_ordered_list"), QStringLiteral("series"), extra);
}

QCoro::Task<QJsonObject> StalkerProvider::getSeriesInfo(QString seriesId) {
    const QueryParams extra{{QStringLiteral("series_id"), seriesId}};
    co_return asMap(co_await _portalGet(QStringLiteral("get_ordered_list"), QStringLiteral("series"), extra));
}

QString StalkerProvider::buildVodUrl(const QString& streamId, const QString& extension) const {
    return base_ + QStringLiteral("/vod/") + streamId + QLatin1Char('.') + extension;
}

QString StalkerProvider::buildSeriesUrl(const QString& episodeId, const QString& extension) const {
    return base_ + QStringLiteral("/series/") + episodeId + QLatin1Char('.') + extension;
}
