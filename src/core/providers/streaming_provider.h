#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// One provider's catalogue as decoded JSON: lists of maps read by the Xtream Codes keys
// ("category_id", "stream_id", "name", ...). A list operation whose answer is not a list gives an empty
// list, an info operation whose answer is not a map an empty map.
//
// Coroutines hold `this`: callers keep the provider alive (ProviderService hands out shared pointers).
class StreamingProvider {
public:
    virtual ~StreamingProvider() = default;

    virtual QCoro::Task<bool> authenticate() = 0;
    virtual QCoro::Task<QJsonArray> getLiveCategories() = 0;
    virtual QCoro::Task<QJsonArray> getLiveStreams(std::optional<QString> categoryId = std::nullopt) = 0;
    virtual QCoro::Task<QJsonArray> getVodCategories() = 0;
    virtual QCoro::Task<QJsonArray> getVodStreams(std::optional<QString> categoryId = std::nullopt) = 0;
    virtual QCoro::Task<QJsonObject> getVodInfo(QString vodId) = 0;
    virtual QCoro::Task<QJsonArray> getSeriesCategories() = 0;
    virtual QCoro::Task<QJsonArray> getSeries(std::optional<QString> categoryId = std::nullopt) = 0;
    virtual QCoro::Task<QJsonObject> getSeriesInfo(QString seriesId) = 0;

    virtual QString buildVodUrl(const QString& streamId, const QString& extension) const = 0;
    virtual QString buildSeriesUrl(const QString& episodeId, const QString& extension) const = 0;

    // The address to open for a stored stream address: the same one, unless the provider hands out
    // placeholders that it turns into a real address on demand.
    virtual QCoro::Task<QString> resolveStreamUrl(QString address) { co_return address; }
};
