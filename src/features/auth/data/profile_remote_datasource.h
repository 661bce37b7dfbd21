#pragma once

#include "features/auth/domain/playlist_refused.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class HttpClient;
class HttpFailure;

// Checks an Xtream Codes account against its server and explains failures in French, pointing to a
// VPN where providers are commonly blocked.
class ProfileRemoteDatasource {
public:
    explicit ProfileRemoteDatasource(std::shared_ptr<HttpClient> client);

    // The decoded answer when the account is usable; otherwise throws AuthException or NetworkException.
    QCoro::Task<QJsonObject> validateXtreamCredentials(QString url, QString username, QString password);

    // Fetches the start of a playlist before its profile is stored. Throws PlaylistRefused for an address
    // or an answer that is no playlist, NetworkException when the server cannot be read.
    QCoro::Task<> checkPlaylist(QString url);

    // Signs in to the FastOGT server at the address, as the provider client will, before its profile is
    // stored. Throws SignInRefused with the kind of failure.
    QCoro::Task<> checkFastOgt(QString url, QString username, QString password);

    // How much of a playlist answer is read to judge it. The format puts "#EXTM3U" on the first line and
    // an entry is an "#EXTINF" line and its address, a few hundred bytes; even a header carrying several
    // guide addresses is a few kilobytes, so a real playlist shows its header and its first entries well
    // within this. An answer that is junk, however large, costs no more than this to refuse.
    static constexpr qsizetype kPlaylistPrefix = 256 * 1024;

    // The verdict on the start of an answer (`whole`: the answer ended within it); nothing when it
    // reads as a playlist. Reads the entries, so it belongs off the UI thread.
    static std::optional<PlaylistRefused::Reason> judgePlaylist(QByteArrayView start, bool whole);

    // The message of a transport failure for the address the caller passed.
    static QString transportMessage(const HttpFailure& failure, const QString& url);

    // The address followed by "/player_api.php" as given (a trailing slash gives two slashes).
    static QUrl apiUrl(const QString& url, const QString& username, const QString& password);

    static const QString kExampleServer;

private:
    std::shared_ptr<HttpClient> client_;
};
