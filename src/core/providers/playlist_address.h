#pragma once

#include <QString>

// The secret parts of an M3U playlist address and the form that is kept at rest without them.
//
// Panels hand out their playlists as ".../get.php?username=U&password=P&type=m3u_plus", as a
// "token=" address, or with the account in the user info ("http://U:P@host/list.m3u"). The values
// of the "password", "pass" and "token" query items and the password of the user info are the
// secret; each is replaced by "{cred}" in the stored address, and the secret itself goes to the
// secure store like any other profile password. The user name stays where it was written: it is
// kept beside the profile like an Xtream Codes account's, and the stream addresses need it.
class PlaylistAddress {
public:
    struct Parts {
        QString address;  // the address with "{cred}" in place of every secret value
        QString username; // the "username"/"user" query value or the user info's user name, decoded
        QString password; // the secret, decoded; empty when the address carries none
    };

    // An address without a secret comes back unchanged with an empty password. When the address
    // carries several different secret values, only those equal to the first one can be put back
    // from one stored password: the others stay as written (one line is logged, never the address).
    static Parts split(const QString& address);

    // The address that is fetched: the password, percent-encoded, in place of every "{cred}".
    static QString rebuild(const QString& stored, const QString& password);
};
