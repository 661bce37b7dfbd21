#pragma once

#include "features/epg/domain/epg_program.h"

#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ActiveProfileProvider;
class HttpClient;
struct ProfileData;

// Asks the active profile's server for a channel's next programmes ("get_short_epg") and reads its
// "epg_listings". The request address carries the password in its query: it is never logged or shown.
// Only a server with the Xtream Codes API can answer: for any other profile nothing is sent.
class EpgRemoteDatasource {
public:
    EpgRemoteDatasource(std::shared_ptr<HttpClient> client, std::shared_ptr<ActiveProfileProvider> profiles);

    // The programmes of channel `channelId`, whose stored address is `streamAddress` (empty when unknown).
    // Empty without a body or without "epg_listings", and without a request when the profile's server has no
    // such API or does not know the channel's number (above); throws when the answer is no JSON object, the
    // member no list or one of its elements no object, and for every failure of the profile or the transport.
    // Listings without a usable time or with a title or description of another type are skipped.
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, QString streamAddress, int limit);

    // The short guide's address for a channel of `profile`, or none when its server has no such API or no number
    // for the channel. An Xtream Codes profile asks its API like every other call, by the channel's id, which is
    // the panel's. An M3U playlist asks the API of the panel that handed it out (the address's scheme, host and
    // port) only when its address carries that panel's user name and password, as ".../get.php?username=U&
    // password=P" does, and only for a stream address that holds the panel's own number (panelStreamId): the
    // playlist's channel ids are hashes of the addresses, which the panel would take for some other channel.
    // A plain playlist file, a portal and a FastOGT server have none: their path would only bring back the
    // playlist or a page.
    static std::optional<QUrl> shortEpgAddress(const ProfileData& profile, const QString& channelId,
                                               const QString& streamAddress, int limit);

    // The number a panel gave one of its streams, read from the address it handed out for it on `panel`'s own
    // server: "/live/U/P/<n>.<ext>" or "/U/P/<n>", U and P being the account (as written, percent-encoded or
    // the "{cred}" that stands for them in a stored address). None for any other address.
    static std::optional<QString> panelStreamId(const QString& streamAddress, const QString& panel,
                                                const QString& username, const QString& password);

    // One listing as a programme of `channelId`; none when it must be skipped.
    static std::optional<EpgProgram> parseListing(const QJsonObject& listing, const QString& channelId);
    // Base64 of UTF-8, both read strictly; the text as it came when either step fails.
    static QString decodeText(const QString& text);

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
};
