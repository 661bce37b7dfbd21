/*
 * Separates a playlist address into a storable text, a username and a password, and puts the
 * password back later. split() notes where secrets lie in the user info and the query, picks one
 * as the password and writes the placeholder over it; rebuild() does the reverse. Positions are
 * taken in the raw text while values are compared decoded, so a rebuilt address may be
 * percent-encoded differently from the one first given.
 */
#include "core/providers/playlist_address.h"

#include "core/providers/stream_url_builder.h"
#include "platform/log.h"

#include <QList>
#include <QUrl>

#include <algorithm>

namespace {

QString decoded(QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

// start and length refer to the address as given, still encoded; value is decoded, so "a%40b" and
// "a@b" count as the same secret.
struct SecretPiece {
    qsizetype start = 0;
    qsizetype length = 0;
    QString value;
    int rank = 0; // which one becomes the stored password: a password before a token
};

// Gives the earliest stop in the range, or end if there is none, because each hit narrows end:
// "host/p?x" with '/' and '?' gives 4.
qsizetype firstOf(const QString& text, std::initializer_list<char16_t> stops, qsizetype from, qsizetype end) {
    for (const char16_t stop : stops) {
        const qsizetype at = text.indexOf(QChar(stop), from);
        if (at >= 0 && at < end) end = at;
    }
    return end;
}

} // namespace

PlaylistAddress::Parts PlaylistAddress::split(const QString& address) {
    Parts parts{address, {}, {}};
    const QString& placeholder = StreamUrlBuilder::placeholder;
    QList<SecretPiece> secrets;

    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    const qsizetype authorityStart = scheme < 0 ? 0 : scheme + 3;
    const qsizetype authorityEnd = firstOf(address, {u'/', u'?', u'#'}, authorityStart, address.size());
    const qsizetype at = scheme < 0 ? -1 : address.lastIndexOf(u'@', authorityEnd - 1);
    if (at >= authorityStart) {
        const QStringView userInfo = QStringView(address).sliced(authorityStart, at - authorityStart);
        const qsizetype colon = userInfo.indexOf(u':');
        if (colon >= 0) {
            parts.username = decoded(userInfo.first(colon));
            const QStringView secret = userInfo.sliced(colon + 1);
            // Skipping the placeholder keeps an address that was already split from yielding it as
            // a password.
            if (!secret.isEmpty() && secret != placeholder)
                secrets.append({authorityStart + colon + 1, secret.size(), decoded(secret), 1});
        } else if (!userInfo.isEmpty() && userInfo != placeholder) {
            // A user info without a password is the panel's access key itself.
            secrets.append({authorityStart, userInfo.size(), decoded(userInfo), 2});
        }
    }

    const qsizetype query = address.indexOf(u'?', authorityEnd);
    if (query >= 0) {
        const qsizetype queryEnd = firstOf(address, {u'#'}, query, address.size());
        qsizetype start = query + 1;
        while (start <= queryEnd) {
            const qsizetype end = firstOf(address, {u'&'}, start, queryEnd);
            const QStringView item = QStringView(address).sliced(start, end - start);
            const qsizetype equals = item.indexOf(u'=');
            // Items with no '=' or with an empty key are passed over.
            if (equals > 0) {
                const QString key = decoded(item.first(equals)).toLower();
                const QStringView value = item.sliced(equals + 1);
                const qsizetype valueStart = start + equals + 1;
                if (key == QLatin1String("password") || key == QLatin1String("pass")) {
                    if (!value.isEmpty() && value != placeholder)
                        secrets.append({valueStart, value.size(), decoded(value), 0});
                } else if (key == QLatin1String("token")) {
                    if (!value.isEmpty() && value != placeholder)
                        secrets.append({valueStart, value.size(), decoded(value), 2});
                } else if ((key == QLatin1String("username") || key == QLatin1String("user")) &&
                           parts.username.isEmpty()) {
                    // Reached only while no username is known, so one from the user info wins over
                    // the query.
                    parts.username = decoded(value);
                }
            }
            start = end + 1;
        }
    }
    if (secrets.isEmpty()) return parts;

    const auto primary = std::min_element(secrets.cbegin(), secrets.cend(),
                                          [](const SecretPiece& a, const SecretPiece& b) { return a.rank < b.rank; });
    // Copied before the sort below, which moves the pieces that primary points into.
    parts.password = primary->value;
    bool othersLeft = false;
    // From the end backwards, so the positions in front stay valid.
    std::sort(secrets.begin(), secrets.end(),
              [](const SecretPiece& a, const SecretPiece& b) { return a.start > b.start; });
    for (const SecretPiece& piece : secrets) {
        // A secret that appears twice with the same value is replaced in both places, and
        // rebuild() fills both again.
        if (piece.value == parts.password) parts.address.replace(piece.start, piece.length, placeholder);
        else othersLeft = true;
    }
    if (othersLeft)
        klog::line(QStringLiteral("[SECURITY] A playlist address carries several different secrets; only one is kept "
                                  "in the secure store, the others stay in the address"));
    return parts;
}

// An address without the placeholder comes back unchanged and the password is ignored. Encoding
// keeps reserved characters from splitting the address: "a&b" goes in as "a%26b".
QString PlaylistAddress::rebuild(const QString& stored, const QString& password) {
    if (!stored.contains(StreamUrlBuilder::placeholder)) return stored;
    QString out = stored;
    return out.replace(StreamUrlBuilder::placeholder, QString::fromLatin1(QUrl::toPercentEncoding(password)));
}
