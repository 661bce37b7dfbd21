/*
 * Declares a provider that answers the StreamingProvider calls from one account on one server. The
 * catalogue calls are tasks that share the private request helpers, while the address builders
 * return at once and need no earlier authenticate().
 */
#pragma once

#include "core/network/http_types.h"
#include "core/providers/provider_request.h"
#include "core/providers/streaming_provider.h"

#include <memory>

// Enough for the shared pointer below; only the implementation needs the full type.
class HttpClient;

// The Xtream Codes API: every request is a GET of "player_api.php" with the credentials first.
class XtreamProvider final : public StreamingProvider {
public:
    // The credentials are taken as plain text, not yet encoded.
    XtreamProvider(std::shared_ptr<HttpClient> http, const QString& host, QString port, QString username,
                   QString password);

    QString _baseUrl() const;
    QString _apiUrl() const;
    QueryParams _authParams() const;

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
    QCoro::Task<QJsonValue> _get(QueryParams extra, RequestOptions ceiling = {});
    QCoro::Task<QJsonArray> list(QString action, std::optional<QString> categoryId = std::nullopt,
                                 RequestOptions ceiling = {});
    // `key` is the parameter name that carries the id: "vod_id" for a film, "series_id" for a
    // series.
    QCoro::Task<QJsonObject> info(QString action, QString key, QString id);

    std::shared_ptr<HttpClient> http_;
    // Kept without a trailing slash, as the port or path follows directly.
    QString host_;
    // May be empty; the host is then the whole base address.
    QString port_;
    QString username_;
    QString password_;
};
