/*
 * Fetches a channel's next programmes from the provider's panel and turns the JSON answer into
 * programmes. `getShortEpg` takes the active profile, has `shortEpgAddress` build the request and
 * passes each listing to `parseListing`. For a playlist profile the panel, the account and the
 * stream number are all worked out from the playlist and stream addresses. A profile or channel
 * without such an address gives an empty list and no request, while an answer of the wrong shape
 * throws.
 */
#include "features/epg/data/epg_remote_datasource.h"

#include "core/auth/active_profile_provider.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/providers/playlist_address.h"
#include "core/providers/provider_request.h"
#include "core/providers/provider_type.h"
#include "core/providers/stream_url_builder.h"
#include "core/utils/html_entities.h"

#include <QJsonArray>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

// The widest instant a millisecond clock can hold: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxSeconds = 8'640'000'000'000LL;

// Takes seconds since the epoch as a decimal string or as a whole JSON number. "1700000000" and
// 1700000000 both pass; 1700000000.5 is not held as an integer and gives none. The range is
// checked before the conversion, which has to multiply by 1000 for milliseconds.
std::optional<QDateTime> instantOf(const QJsonValue& value) {
    qint64 seconds = 0;
    if (value.isString()) {
        bool ok = false;
        seconds = value.toString().toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
    } else if (value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong) {
        seconds = value.toInteger();
    } else {
        return std::nullopt;
    }
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// Text, or empty when missing (or null); none for any other type.
std::optional<QString> textOf(const QJsonObject& listing, QLatin1StringView key) {
    const QJsonValue value = listing.value(key);
    if (value.isUndefined() || value.isNull()) return QString();
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

ServerException badAnswer(int status) {
    return ServerException(QStringLiteral("Réponse du guide des programmes invalide."), status);
}

} // namespace

EpgRemoteDatasource::EpgRemoteDatasource(std::shared_ptr<HttpClient> client,
                                         std::shared_ptr<ActiveProfileProvider> profiles)
    : client_(std::move(client)), profiles_(std::move(profiles)) {}

// Anything that is not Base64 of valid UTF-8 comes back unchanged, so plain titles survive.
// "TmV3cw==" becomes "News". A plain "News" also consists of Base64 characters, but decodes to the
// bytes 35 EC 2C, which are not UTF-8, and is therefore kept.
QString EpgRemoteDatasource::decodeText(const QString& text) {
    if (text.isEmpty()) return text;
    // Qt takes a lone trailing character for valid Base64 (it cannot carry a byte): "A" would vanish.
    QString unpadded = text;
    while (unpadded.endsWith(QLatin1Char('='))) unpadded.chop(1);
    // Four characters carry three bytes, so a remainder of 2 or 3 is a valid ending and a
    // remainder of 1 is not. "Hello" stops here.
    if (unpadded.size() % 4 == 1) return text;
    const auto base64 = QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64) return text;
    // Stateless makes a sequence cut off at the end count as an error, where the decoder would
    // otherwise hold it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is assigned to a QString, so `hasError` means something
    // only after this line.
    const QString decoded = utf8(base64.decoded);
    if (utf8.hasError()) return text;
    return decoded;
}

// Gives none when a time is missing or unreadable, or when a text has the wrong type. A missing
// title or description is accepted as empty. The programme takes the caller's channel id, not one
// from the listing.
std::optional<EpgProgram> EpgRemoteDatasource::parseListing(const QJsonObject& listing, const QString& channelId) {
    const QJsonValue start = listing.value(QLatin1StringView("start_timestamp"));
    const QJsonValue stop = listing.value(QLatin1StringView("stop_timestamp"));
    if (start.isUndefined() || start.isNull() || stop.isUndefined() || stop.isNull()) return std::nullopt;
    const auto startTime = instantOf(start);
    const auto endTime = instantOf(stop);
    if (!startTime || !endTime) return std::nullopt;
    const auto title = textOf(listing, QLatin1StringView("title"));
    const auto description = textOf(listing, QLatin1StringView("description"));
    if (!title || !description) return std::nullopt;

    EpgProgram program;
    program.channelId = channelId;
    // Guide texts come Base64-encoded, and inside that HTML-escaped like every provider text.
    program.title = decodeHtmlEntities(decodeText(*title));
    const QString text = decodeHtmlEntities(decodeText(*description));
    // An empty description is left unset, so the programme shows as having none.
    if (!text.isEmpty()) program.description = text;
    program.startTime = *startTime;
    program.endTime = *endTime;
    return program;
}

namespace {

// An address may spell a credential as the placeholder, raw, encoded by `StreamUrlBuilder`, or
// with other characters escaped; the last check catches forms such as "%61bc" for "abc". An empty
// credential matches the placeholder alone.
bool isAccountSegment(QStringView segment, const QString& credential) {
    if (segment == StreamUrlBuilder::placeholder) return true;
    if (credential.isEmpty()) return false;
    if (segment == credential || segment == StreamUrlBuilder::encodeCredential(credential)) return true;
    return segment.contains(u'%') && QUrl::fromPercentEncoding(segment.toUtf8()) == credential;
}

// "<n>" or "<n>.<ext>": the digits, else none.
std::optional<QString> numberOf(QStringView segment) {
    // "1234.ts" and "1234" both give "1234"; "1234.", ".ts" and "12a.ts" give none. At most 18
    // digits are taken, a length that always fits a signed 64-bit integer. Since the cut is at the
    // first dot, a second one fails the extension check.
    const qsizetype dot = segment.indexOf(u'.');
    const QStringView digits = dot < 0 ? segment : segment.first(dot);
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    if (dot >= 0) {
        const QStringView extension = segment.sliced(dot + 1);
        if (extension.isEmpty()) return std::nullopt;
        for (const QChar c : extension)
            if (!(c.isLetterOrNumber() && c.unicode() < 128)) return std::nullopt;
    }
    return digits.toString();
}

} // namespace

// Reads the panel's stream number out of a stream address, and only if the address lies on the
// panel's server and carries the same account. With user "u" and password "p", "/live/u/p/1234.ts"
// and "/u/p/1234" both give "1234".
std::optional<QString> EpgRemoteDatasource::panelStreamId(const QString& streamAddress, const QString& panel,
                                                          const QString& username, const QString& password) {
    if (!StreamUrlBuilder::sameServer(streamAddress, panel)) return std::nullopt;
    const qsizetype authority = streamAddress.indexOf(QLatin1String("://"));
    if (authority < 0) return std::nullopt;
    const qsizetype pathStart = streamAddress.indexOf(u'/', authority + 3);
    if (pathStart < 0) return std::nullopt;
    QStringView path = QStringView(streamAddress).sliced(pathStart + 1);
    // Query and fragment go before the split, as a slash inside them would add segments and spoil
    // the count.
    for (const char16_t stop : {u'?', u'#'})
        if (const qsizetype end = path.indexOf(QChar(stop)); end >= 0) path = path.first(end);
    const QList<QStringView> segments = path.split(u'/');
    // A playlist's live stream, or the short form panels also hand out (with or without a container).
    qsizetype account = -1;
    // `account` is the index of the user name; password and stream follow it. Four segments that
    // do not begin with "live" leave it at -1, as does a trailing slash after the short form, and
    // both give none.
    if (segments.size() == 4 && segments[0] == QLatin1String("live")) account = 1;
    else if (segments.size() == 3) account = 0;
    if (account < 0 || !isAccountSegment(segments[account], username) ||
        !isAccountSegment(segments[account + 1], password))
        return std::nullopt;
    return numberOf(segments[account + 2]);
}

// None means that this profile or channel has no short guide to ask for. An Xtream profile uses
// its own address and account with the channel id as stream number; a playlist profile replaces
// all four values below.
std::optional<QUrl> EpgRemoteDatasource::shortEpgAddress(const ProfileData& profile, const QString& channelId,
                                                         const QString& streamAddress, int limit) {
    QString api;
    QString streamId = channelId;
    QString username = profile.username;
    QString password = profile.password;
    switch (ProviderType::fromString(profile.profileType)) {
    case ProviderType::xtream: api = StreamUrlBuilder::xtreamApi(profile.url); break;
    case ProviderType::m3u: {
        // The playlist is kept with "{cred}" in place of its secret: the address as fetched says what it carries.
        const QUrl playlist(PlaylistAddress::rebuild(profile.url, profile.password));
        const QUrlQuery query(playlist);
        const PlaylistAddress::Parts account = PlaylistAddress::split(playlist.toString());
        // The query must hold both items and the split must find both values non-empty; a playlist
        // without an account in its address names no panel to ask.
        const bool panelAccount = query.hasQueryItem(QStringLiteral("username")) &&
                                  query.hasQueryItem(QStringLiteral("password")) && !account.username.isEmpty() &&
                                  !account.password.isEmpty();
        const QString scheme = playlist.scheme().toLower();
        if (!panelAccount || playlist.host().isEmpty() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return std::nullopt;
        // The panel's API sits at its root, whatever path the playlist came from ("/get.php" and its like).
        QUrl root;
        root.setScheme(scheme);
        root.setHost(playlist.host());
        // `port` gives -1 when the playlist names none, and `setPort` takes -1 as no port, so the
        // scheme's default stays in force.
        root.setPort(playlist.port());
        root.setPath(QStringLiteral("/player_api.php"));
        api = root.toString(QUrl::FullyEncoded);
        username = account.username;
        password = account.password;
        // The panel knows the channel by the number in its stream address, so a channel streamed
        // from another server or under another account has no guide here.
        const std::optional<QString> number = panelStreamId(streamAddress, api, username, password);
        if (!number) return std::nullopt;
        streamId = *number;
        break;
    }
    case ProviderType::fastogt:
    case ProviderType::stalker: return std::nullopt;
    }
    return provider_request::withQuery(api, {{QStringLiteral("username"), username},
                                             {QStringLiteral("password"), password},
                                             {QStringLiteral("action"), QStringLiteral("get_short_epg")},
                                             {QStringLiteral("stream_id"), streamId},
                                             {QStringLiteral("limit"), QString::number(limit)}});
}

QCoro::Task<QList<EpgProgram>> EpgRemoteDatasource::getShortEpg(QString channelId, QString streamAddress, int limit) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    const std::optional<QUrl> address = shortEpgAddress(profile, channelId, streamAddress, limit);
    if (!address) co_return {};
    const HttpResponse response = co_await client_->get(*address);

    const QJsonValue answer = provider_request::decode(response);
    // A null answer, like missing or null listings below, means no programmes. Any other wrong
    // shape throws with the response's status, so that a broken answer is not taken for an empty
    // guide.
    if (answer.isNull()) co_return {};
    if (!answer.isObject()) throw badAnswer(response.statusCode);
    const QJsonValue listings = answer.toObject().value(QLatin1StringView("epg_listings"));
    if (listings.isUndefined() || listings.isNull()) co_return {};
    if (!listings.isArray()) throw badAnswer(response.statusCode);

    QList<EpgProgram> programs;
    for (const QJsonValue& element : listings.toArray()) {
        // An element that is not an object fails the whole answer, whereas an object that
        // `parseListing` refuses is skipped and the rest are kept in the order received.
        if (!element.isObject()) throw badAnswer(response.statusCode);
        if (auto program = parseListing(element.toObject(), channelId)) programs.append(std::move(*program));
    }
    co_return programs;
}
