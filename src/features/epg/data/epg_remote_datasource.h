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

    // Empty without a body or without "epg_listings", and without a request when the profile's server has no
    // such API (above); throws when the answer is no JSON object, the member no list or one of its elements no
    // object, and for every failure of the profile or the transport.
    // Listings without a usable time or with a title or description of another type are skipped.
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString streamId, int limit);

    // The short guide's address for `profile`, or none when its server has no such API. An Xtream Codes
    // profile asks its API like every other call; an M3U playlist asks the API of the panel that handed it out
    // (the address's scheme, host and port) only when its address carries that panel's user name and
    // password, as ".../get.php?username=U&password=P" does. A plain playlist file, a portal and a FastOGT
    // server have none: their path would only bring back the playlist or a page.
    static std::optional<QUrl> shortEpgAddress(const ProfileData& profile, const QString& streamId, int limit);

    // One listing as a programme of `channelId`; none when it must be skipped.
    static std::optional<EpgProgram> parseListing(const QJsonObject& listing, const QString& channelId);
    // Base64 of UTF-8, both read strictly; the text as it came when either step fails.
    static QString decodeText(const QString& text);

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
};
