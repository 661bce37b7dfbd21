/*
 * Writes stream addresses with an account's credentials in them and turns such addresses into
 * forms fit for storage or display. The stripping methods put "{cred}" where the credentials
 * stood, and restoreCredentials later fills the first placeholder with the user name and the
 * second with the password. That order is a contract: stripOwnCredentials runs its own result
 * through restoreCredentials and gives up when the address does not come back. Building, comparing
 * and restoring share encodeCredential, so a credential is spelled the same way in each. The
 * patterns are constant, and no state passes from one call to the next.
 */
#include "core/providers/stream_url_builder.h"

#include "platform/log.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

QString streamAddress(const QString& base, QLatin1StringView kind, const QString& username, const QString& password,
                      const QString& tail) {
    return base + QLatin1Char('/') + kind + QLatin1Char('/') + StreamUrlBuilder::encodeCredential(username) +
           QLatin1Char('/') + StreamUrlBuilder::encodeCredential(password) + QLatin1Char('/') + tail;
}

QUrl parseServer(const QString& address) {
    return QUrl(address.contains(QLatin1String("://")) ? address : QStringLiteral("http://") + address);
}

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

QString StreamUrlBuilder::xtreamApi(const QString& base) { return base + QStringLiteral("/player_api.php"); }

QString StreamUrlBuilder::live(const QString& base, const QString& username, const QString& password, qint64 streamId) {
    return streamAddress(base, QLatin1StringView("live"), username, password,
                         QString::number(streamId) + QStringLiteral(".m3u8"));
}

QString StreamUrlBuilder::vod(const QString& base, const QString& username, const QString& password, qint64 streamId,
                              const QString& extension) {
    return streamAddress(base, QLatin1StringView("movie"), username, password,
                         QString::number(streamId) + QLatin1Char('.') + extension);
}

QString StreamUrlBuilder::episode(const QString& base, const QString& username, const QString& password,
                                  qint64 episodeId, const QString& extension) {
    return streamAddress(base, QLatin1StringView("series"), username, password,
                         QString::number(episodeId) + QLatin1Char('.') + extension);
}

QString StreamUrlBuilder::storedLive(const QString& base, QStringView streamId) {
    static const QString middle = QStringLiteral("/live/{cred}/{cred}/");
    QString out;
    // The 5 is the length of ".m3u8".
    out.reserve(base.size() + middle.size() + streamId.size() + 5);
    out.append(base).append(middle).append(streamId).append(QLatin1String(".m3u8"));
    return out;
}

// Expects raw text: "%" is itself encoded, so a credential that is already encoded would be
// encoded twice ("%2F" becomes "%252F").
QString StreamUrlBuilder::encodeCredential(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'?' || u == u'#' || u == u'%' || c.isSpace()) {
            // White space beyond ASCII takes several UTF-8 bytes, each written as its own escape:
            // a no-break space becomes "%C2%A0". The cast keeps bytes from 0x80 up from counting
            // as negative.
            for (const char byte : QString(c).toUtf8()) {
                out += QStringLiteral("%%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')).toUpper();
            }
        } else {
            out += c;
        }
    }
    return out;
}

QString StreamUrlBuilder::stripCredentials(const QString& address) {
    // Lazy sub-path: a server at the root matches first, one under a sub-path keeps its segments.
    static const QRegularExpression pattern(
        QStringLiteral(R"(([hH][tT][tT][pP][sS]?://[^/]+/(?:[^/\n]+/)*?)(live|movie|series)/[^/]+/[^/]+/(.+)\z)"));
    // A stream address is one line; anything else is not one of ours to rewrite.
    if (address.contains(u'\n')) return address;
    const QRegularExpressionMatch m = pattern.match(address);
    if (!m.hasMatch()) return address;
    return m.captured(1) + m.captured(2) + QStringLiteral("/{cred}/{cred}/") + m.captured(3);
}

QString StreamUrlBuilder::maskCredentials(const QString& address) {
    // The user info may not run past "/", "?" or "#", so an "@" later in the path or query is not
    // mistaken for its end.
    static const QRegularExpression userInfo(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@)"));
    static const QRegularExpression queryCredential(QStringLiteral(R"(([?&](?:username|password|pass|token)=)[^&#]*)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QString out = address;
    out.replace(userInfo, QStringLiteral("\\1***@"));
    out.replace(queryCredential, QStringLiteral("\\1***"));
    return out;
}

namespace {

// `encoded` is the credential after encodeCredential, worked out once by the caller. Decoding the
// piece also finds spellings that encodeCredential does not produce: "p%40ss" matches the password
// "p@ss".
bool isCredential(QStringView piece, const QString& credential, const QString& encoded) {
    if (credential.isEmpty() || piece.isEmpty()) return false;
    if (piece == credential || piece == encoded) return true;
    return piece.contains(u'%') && QUrl::fromPercentEncoding(piece.toUtf8()) == credential;
}

// Compares whole pieces of the address, not substrings: a short password such as "1" may well appear
// inside a stream id without being a credential.
bool holdsPassword(const QString& address, const QString& password) {
    if (password.isEmpty()) return false;
    static const QRegularExpression separators(QStringLiteral("[/?&=#:@;]"));
    const QString encoded = StreamUrlBuilder::encodeCredential(password);
    for (const QString& piece : address.split(separators)) {
        if (isCredential(piece, password, encoded)) return true;
    }
    return false;
}

} // namespace

std::optional<QString> StreamUrlBuilder::stripOwnCredentials(const QString& address, const QString& serverAddress,
                                                             const QString& username, const QString& password) {
    if (username.isEmpty() && password.isEmpty()) return address;
    const QString user = encodeCredential(username);
    const QString pass = encodeCredential(password);
    const qsizetype authority = address.indexOf(QLatin1String("://"));
    // Stays -1 without a scheme or without a path; the address is then kept as it is and only the
    // password check at the end applies.
    const qsizetype pathStart = authority < 0 ? -1 : address.indexOf(u'/', authority + 3);
    QString out;
    int replaced = 0;
    if (pathStart >= 0) {
        qsizetype pathEnd = address.size();
        // The path ends at whichever of "?" and "#" comes first.
        for (const char16_t stop : {u'?', u'#'}) {
            const qsizetype at = address.indexOf(QChar(stop), pathStart);
            if (at >= 0 && at < pathEnd) pathEnd = at;
        }
        out.reserve(address.size());
        out.append(QStringView(address).first(pathStart));
        qsizetype start = pathStart;
        // `start` stands on the "/" before a segment and `end` on the next "/" or the path's end.
        // Segments that are no credential are copied as written, empty ones included.
        while (start < pathEnd) {
            qsizetype end = address.indexOf(u'/', start + 1);
            if (end < 0 || end > pathEnd) end = pathEnd;
            const QStringView segment = QStringView(address).sliced(start + 1, end - start - 1);
            out.append(u'/');
            if (isCredential(segment, username, user) || isCredential(segment, password, pass)) {
                out.append(placeholder);
                ++replaced;
            } else {
                out.append(segment);
            }
            start = end;
        }
        // Query values the same way: some panels hand out ".../play?username=U&password=P&id=1".
        qsizetype queryEnd = address.indexOf(u'#', pathEnd);
        if (queryEnd < 0) queryEnd = address.size();
        // `item` stands on the "?" or "&" that opens an item, so the separator is copied along
        // with the name. When the path ends at "#" or at the end of the address, the loop does not
        // run.
        qsizetype item = pathEnd;
        while (item < queryEnd) {
            qsizetype next = address.indexOf(u'&', item + 1);
            if (next < 0 || next > queryEnd) next = queryEnd;
            const qsizetype equals = address.indexOf(u'=', item + 1);
            // The "=" found may belong to a later item; this one then has no value and is copied
            // whole.
            if (equals < 0 || equals >= next) {
                out.append(QStringView(address).sliced(item, next - item));
            } else {
                const QStringView value = QStringView(address).sliced(equals + 1, next - equals - 1);
                out.append(QStringView(address).sliced(item, equals + 1 - item));
                if (isCredential(value, username, user) || isCredential(value, password, pass)) {
                    out.append(placeholder);
                    ++replaced;
                } else {
                    out.append(value);
                }
            }
            item = next;
        }
        out.append(QStringView(address).sliced(queryEnd));
    } else {
        out = address;
    }
    // Only user name first, password second survives the way back: "/play?password=P&username=U"
    // would be restored with the two swapped, so it gives none. Both sides are decoded before
    // comparing, as "%40" in the original may come back as "@".
    if (replaced > 0) {
        const QString restored = restoreCredentials(out, serverAddress, username, password);
        if (QUrl::fromPercentEncoding(restored.toUtf8()) != QUrl::fromPercentEncoding(address.toUtf8()))
            return std::nullopt;
    }
    // Also catches a password in places the loops above do not rewrite, such as the user info or
    // the fragment.
    if (holdsPassword(out, password)) return std::nullopt;
    return out;
}

std::optional<QString> StreamUrlBuilder::storableAddress(const QString& address, const QString& password) {
    const QString stripped = stripCredentials(address);
    // Checked after stripping, since a password in its usual segment is gone by then and only one
    // left elsewhere counts.
    if (holdsPassword(stripped, password)) {
        klog::line(QStringLiteral("[SECURITY] Stream address still holds credentials after stripping; not stored"));
        return std::nullopt;
    }
    return stripped;
}

QString StreamUrlBuilder::storedForm(const QString& address) {
    const QString stripped = stripCredentials(address);
    // An address that already has placeholders must come back untouched, so the wider patterns
    // below see only addresses in which nothing was found.
    if (stripped != address || address.contains(placeholder)) return stripped;

    QString out = address;
    static const QRegularExpression userInfo(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9+.-]*://)[^/@?#]*@)"));
    static const QRegularExpression queryCredential(
        QStringLiteral(R"(([?&](?:username|password|user|pass|passwd|token)=)[^&#]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kindSegments(QStringLiteral(R"(/(live|movie|series)/[^/?#]+/[^/?#]+/)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // User info is dropped rather than replaced, so it leaves no placeholder for
    // restoreCredentials to fill.
    out.replace(userInfo, QStringLiteral("\\1"));
    out.replace(queryCredential, QStringLiteral("\\1{cred}"));
    out.replace(kindSegments, QStringLiteral("/\\1/{cred}/{cred}/"));
    if (out != address) {
        klog::line(QStringLiteral("[SECURITY] Credentials masked in a stream address before storing it"));
    }
    return out;
}

bool StreamUrlBuilder::sameServer(const QString& address, const QString& serverAddress) {
    const QUrl a(address);
    const QUrl s = parseServer(serverAddress);
    if (!a.isValid() || !s.isValid() || a.host().isEmpty()) return false;
    return a.scheme().compare(s.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(s.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(s);
}

QString StreamUrlBuilder::restoreCredentials(const QString& storedAddress, const QString& serverAddress,
                                             const QString& username, const QString& password) {
    const qsizetype first = storedAddress.indexOf(placeholder);
    if (first < 0) return storedAddress;
    if (!sameServer(storedAddress, serverAddress)) return storedAddress;
    QString out = storedAddress;
    const QString user = encodeCredential(username);
    out.replace(first, placeholder.size(), user);
    // The search resumes behind the inserted user name, so a user name that itself contains
    // "{cred}" is not taken for the password's place. With a single placeholder, only the user
    // name goes in.
    const qsizetype second = out.indexOf(placeholder, first + user.size());
    if (second >= 0) out.replace(second, placeholder.size(), encodeCredential(password));
    return out;
}
