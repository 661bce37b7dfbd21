#pragma once

#include "core/errors/sign_in_refused.h"
#include "core/network/http_types.h"
#include "core/providers/provider_request.h"
#include "core/providers/streaming_provider.h"

#include <QByteArray>

#include <memory>

class HttpClient;
struct HttpRequest;

// A middleware portal reached through "portal.php" as a MAG set-top box would: the MAC address in a
// cookie, a session token from the handshake in "Authorization". A portal that no longer knows the session
// (a restart) gets one new handshake before the request is given up.
class StalkerProvider final : public StreamingProvider {
public:
    // Lists come in pages; a portal whose total never arrives stops after this many.
    static constexpr int maxPages = 500;

    StalkerProvider(std::shared_ptr<HttpClient> http, const QString& portalBase, QString macAddress);

    QString _portalUrl() const;
    QList<QPair<QByteArray, QByteArray>> _authOptions() const;
    const std::optional<QString>& token() const { return token_; }
    // The kind and detail of the last failed sign-in.
    const std::optional<SignInRefused::Reason>& lastRefusal() const { return lastRefusal_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    SignInRefused refusal() const;

    // The portal's own placeholder for a channel it only makes an address for on request.
    static bool isPlaceholder(const QString& address);
    // A placeholder becomes the address the portal's "create_link" gives; any other address is kept.
    QCoro::Task<QString> resolveStreamUrl(QString address) override;

    QCoro::Task<bool> authenticate() override;
    QCoro::Task<QJsonArray> getLiveCategories() override;
    QCoro::Task<QJsonArray> getLiveStreams(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonArray> getVodCategories() override;
    QCoro::Task<QJsonArray> getVodStreams(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonObject> getVodInfo(QString vodId) override;
    QCoro::Task<QJsonArray> getSeriesCategories() override;
    QCoro::Task<QJsonArray> getSeries(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonObject> getSeriesInfo(QString seriesId) override;

    QString buildVodUrl(const QString& streamId, const QString& extension) const override;
    QString buildSeriesUrl(const QString& episodeId, const QString& extension) const override;

private:
    // `ceiling`: a small answer's unless the call brings a whole list (answer_ceiling).
    QCoro::Task<QJsonValue> _portalGet(QString action, QString type, QueryParams extra = {},
                                       RequestOptions ceiling = {});
    // One request as it stands, its answer unwrapped from "js".
    QCoro::Task<QJsonValue> portalRequest(QString action, QString type, QueryParams extra, bool rawFailure,
                                          RequestOptions ceiling = {});
    bool refuse(SignInRefused::Reason reason, const QString& detail);
    // Reads page after page ("p" = 1, 2, ...) until the portal's total is reached.
    QCoro::Task<QJsonArray> pagedList(QString action, QString type, QueryParams extra);

    std::shared_ptr<HttpClient> http_;
    QString base_;
    QString mac_;
    std::optional<QString> token_;
    std::optional<SignInRefused::Reason> lastRefusal_;
    std::optional<QString> lastError_;
};
