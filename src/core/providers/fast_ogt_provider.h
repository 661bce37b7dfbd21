#pragma once

#include "core/errors/sign_in_refused.h"
#include "core/network/http_types.h"
#include "core/providers/provider_request.h"
#include "core/providers/streaming_provider.h"

#include <memory>

class HttpClient;

// A FastOGT server: a login gives a token that goes with every "/server/<action>" request. A failed
// login leaves a diagnostic in `lastError`, including a hint when the server speaks Xtream Codes, and its kind
// in `lastRefusal`. A server that forgets the token (a restart) is signed in to again once.
class FastOgtProvider final : public StreamingProvider {
public:
    FastOgtProvider(std::shared_ptr<HttpClient> http, const QString& host, QString username, QString password);

    const std::optional<QString>& lastError() const { return lastError_; }
    const std::optional<QString>& token() const { return token_; }
    const std::optional<SignInRefused::Reason>& lastRefusal() const { return lastRefusal_; }
    // The failed login as the error a caller reports.
    SignInRefused refusal() const;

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

    // Kind word and text of an answer, as the no-token diagnostic shows them.
    static QString kindName(const QJsonValue& value);
    static QString answerText(const QJsonValue& value);

private:
    // `ceiling`: a small answer's unless the call brings a whole list (answer_ceiling).
    QCoro::Task<QJsonValue> _get(QString action, QueryParams extra = {}, RequestOptions ceiling = {});
    QCoro::Task<QJsonValue> fetch(QString token, QString action, QueryParams extra, RequestOptions ceiling);
    QCoro::Task<QJsonArray> list(QString action, std::optional<QString> categoryId = std::nullopt,
                                 RequestOptions ceiling = {});
    QCoro::Task<bool> isXtreamServer();

    std::shared_ptr<HttpClient> http_;
    QString base_;
    QString username_;
    QString password_;
    std::optional<QString> token_;
    std::optional<QString> lastError_;
    std::optional<SignInRefused::Reason> lastRefusal_;
};
