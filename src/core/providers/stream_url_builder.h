#pragma once

#include <QString>

#include <optional>

// Addresses of the Xtream Codes API and of its streams, and the stored form of a stream address
// in which "{cred}" stands for the user name and the password.
//
// Credentials go into addresses as they are, except "/", "?", "#", "%" and white space, which are
// percent-encoded: those would change the address's structure (a "/" in a password would shift the
// stream id, a "#" would cut the address), and the stored form could no longer find them.
class StreamUrlBuilder {
public:
    static QString xtreamApi(const QString& base);
    static QString live(const QString& base, const QString& username, const QString& password, qint64 streamId);
    static QString vod(const QString& base, const QString& username, const QString& password, qint64 streamId,
                       const QString& extension);
    static QString episode(const QString& base, const QString& username, const QString& password, qint64 episodeId,
                           const QString& extension);

    // The stored form of an Xtream Codes live address, built with the placeholders in place.
    static QString storedLive(const QString& base, QStringView streamId);

    // A credential as it goes into an address path.
    static QString encodeCredential(const QString& text);

    // The stored form: the two segments behind "live", "movie" or "series" become "{cred}". A server
    // under a sub-path and an upper-case scheme are handled; anything else comes back unchanged.
    static QString stripCredentials(const QString& address);

    // The form shown on screen: user info ("user:password@") and the values of "username", "password",
    // "pass" and "token" query items become "***"; the rest of the address is kept as written.
    static QString maskCredentials(const QString& address);

    // The stored form of an address a provider handed out itself (a playlist entry, a portal or FastOGT
    // channel): each path segment or query value equal to the account's non-empty user name or password,
    // as it is or percent-encoded, becomes "{cred}"; an address without them comes back unchanged. None when the
    // result would not restore to the same address on `serverAddress` or would still hold the password
    // elsewhere: such an address can be neither stored nor played back (callers log how many they left out).
    static std::optional<QString> stripOwnCredentials(const QString& address, const QString& serverAddress,
                                                      const QString& username, const QString& password);

    // The stored form of an address that is about to be written somewhere lasting, or none when the
    // result would still carry the password (then one line is logged, never the address itself).
    static std::optional<QString> storableAddress(const QString& address, const QString& password);

    // The form written to lasting storage when the password is not at hand (the history's hook): the
    // stored form, and where that finds nothing, credential-shaped pieces masked with "{cred}" as well
    // (user info, "username"/"password"/"token" query values, the two segments behind an upper-case kind
    // word), with one log line without the address.
    static QString storedForm(const QString& address);

    // Puts the user name and the password back in place of the two placeholders, but only for an
    // address on the given server (same scheme, host and port); any other address comes back
    // unchanged so one profile's credentials never travel to another server.
    static QString restoreCredentials(const QString& storedAddress, const QString& serverAddress,
                                      const QString& username, const QString& password);

    static bool sameServer(const QString& address, const QString& serverAddress);

    static inline const QString placeholder = QStringLiteral("{cred}");
};
