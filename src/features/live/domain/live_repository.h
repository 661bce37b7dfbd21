#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"
#include "features/live/domain/channel_list_stream.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class RefreshProgress;

// The live catalogue of the active provider profile (or the demo's). Lists always come from the local
// database, 50 channels a page; the provider is only asked to refresh it. Reads that take `excluded`
// leave out the channels of those category ids, which the caller decides for each call.
// Errors are thrown, never returned.
class LiveRepository {
public:
    static constexpr int kPageSize = 50;
    // The most rows a name search gives of each kind (channels, movies, series): the first by name.
    static constexpr int kSearchLimit = 500;

    virtual ~LiveRepository() = default;

    virtual QCoro::Task<QList<Category>> getCategories() = 0;
    // At most 50 whatever `limit` says.
    virtual QCoro::Task<QList<Channel>> getChannelsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                             QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> refreshChannels(std::optional<QString> categoryId) = 0;
    // What the running refresh has received and stored, for a screen with nothing stored yet; none when
    // the repository does not tell.
    virtual std::shared_ptr<RefreshProgress> refreshProgress() { return nullptr; }
    virtual QCoro::Task<ChannelListStream> watchChannels(std::optional<QString> categoryId) = 0;
    virtual QCoro::Task<QList<Channel>> searchChannels(QString query, QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> toggleFavorite(QString channelId) = 0;
    // The category of a stored (or demo) channel, for the gates that open one by its id.
    virtual QCoro::Task<std::optional<QString>> getChannelCategoryId(QString channelId) = 0;
    // The stored name of a channel, none when no stored channel has that id (the statistics' labels).
    virtual QCoro::Task<std::optional<QString>> getChannelName(QString channelId) = 0;

    // The ids of the categories that hold at least one channel outside `excluded`, and the first `limit`
    // channels by name of one category or of all outside `excluded` (the exclusion comes before the
    // limit). These defaults walk the pages; the stored catalogue answers each in one query.
    virtual QCoro::Task<QStringList> getChannelCategoryIds(QSet<QString> excluded) {
        QStringList ids;
        for (int offset = 0;; offset += kPageSize) {
            const QList<Channel> page = co_await getChannelsPaginated(std::nullopt, kPageSize, offset, excluded);
            for (const Channel& c : page)
                if (!ids.contains(c.categoryId)) ids << c.categoryId;
            if (page.size() < kPageSize) co_return ids;
        }
    }
    virtual QCoro::Task<QList<Channel>> getFirstChannels(std::optional<QString> categoryId, int limit,
                                                         QSet<QString> excluded) {
        QList<Channel> out;
        for (int offset = 0; out.size() < limit; offset += kPageSize) {
            const QList<Channel> page = co_await getChannelsPaginated(categoryId, kPageSize, offset, excluded);
            out << page.mid(0, limit - out.size());
            if (page.size() < kPageSize) break;
        }
        co_return out;
    }
};
