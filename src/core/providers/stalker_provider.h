#pragma once

#include "core/providers/provider_request.h"
#include "core/providers/streaming_provider.h"

#include <QByteArray>

#include <memory>

class HttpClient;
struct HttpRequest;

// A middleware portal reached through "portal.php" as a MAG set-top box would: the MAC address in a
// cookie, a session token from the handshake in "Authorization".
class StalkerProvider final : public StreamingProvider {
public:
    // Lists come in pages; a portal whose total never arrives stops after this many.
    static constexpr int maxPages = 500;

    StalkerProvider(std::shared_ptr<HttpClient> http, const QString& portalBase, QString macAddress);

    QString _portalUrl() const;
    QList<QPair<QByteArray, QByteArray>> _authOptions() const;
    const std::optional<QString>& token() const { return token_; }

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
    QCoro::Task<QJsonValue> _portalGet(QString action, QString type, QueryParams extra = {});
    // Reads page after page ("p" = 1, 2, ...) until the portal's total is reached.
    QCoro::Task<QJsonArray> pagedList(QString action, QString type, QueryParams extra);

    std::shared_ptr<HttpClient> http_;
    QString base_;
    QString mac_;
    std::optional<QString> token_;
};
