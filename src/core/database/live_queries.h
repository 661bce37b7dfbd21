#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Clock;
class DatabaseExecutor;
class PageKeys;

// The live channels (the `channels` table): their pages and searches, favourites and last viewings.
class LiveQueries {
public:
    LiveQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock, PageKeys& pageKeys);

    QueryStream<QList<ChannelData>> watchChannels();
    QCoro::Task<QList<ChannelData>> getChannelsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertChannels(QList<ChannelsCompanion> rows);
    QCoro::Task<qint64> toggleChannelFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> updateChannelLastWatched(QString id);
    QCoro::Task<std::optional<QString>> getChannelNameById(QString id);
    // The stored form of the channel's address; none when the shown profile has no such channel.
    QCoro::Task<std::optional<QString>> getChannelStreamUrl(QString id);
    QueryStream<QList<ChannelData>> watchFavoriteChannels();
    QCoro::Task<QList<ChannelData>> getRecentChannels();
    QueryStream<QList<ChannelData>> watchRecentChannels();
    QCoro::Task<qint64> clearChannelHistory();

    // ---- read without the categories a caller leaves out ----
    // A page of 50 by name, of one category or of all, without the rows of the `excluded` categories.
    QCoro::Task<QList<ChannelData>> getChannelsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                         QSet<QString> excluded);
    // The rows outside the `excluded` categories whose Unicode lower-cased name contains the lower-cased
    // query as plain text (no wildcard), by name: the first AppDatabase::kSearchLimit.
    QCoro::Task<QList<ChannelData>> searchChannels(QString query, QSet<QString> excluded);
    QCoro::Task<std::optional<QString>> getChannelCategoryId(QString id);
    // The distinct category ids that hold at least one channel outside the `excluded` categories.
    QCoro::Task<QStringList> getChannelCategoryIds(QSet<QString> excluded);
    // The first `limit` channels by name, of one category or of all, without the rows of the `excluded`
    // categories: the exclusion is applied before the limit, so no allowed row is lost to it.
    QCoro::Task<QList<ChannelData>> getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                     QSet<QString> excluded);
    // The distinct category ids of the channels that `keys` name: for each key, the channels whose name is the
    // key or, when no channel has that name, the channel whose id is the key (the viewing statistics key a
    // channel by its name where they know one). Keys that match nothing add nothing.
    QCoro::Task<QSet<QString>> getCategoryIdsOfChannelKeys(QStringList keys);
    // Inverts the favourite flag of that channel in one statement; returns the rows changed (0 or 1).
    QCoro::Task<qint64> invertChannelFavorite(QString id);
    // The lists of watchFavoriteChannels and watchRecentChannels (at most `limit`, ties of last_watched in name
    // order) without the rows of the `excluded` categories; the exclusion comes before the limit.
    QueryStream<QList<ChannelData>> watchFavoriteChannels(QSet<QString> excluded);
    QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded);

private:
    DatabaseExecutor& db_;
    std::shared_ptr<Clock> clock_;
    PageKeys& pageKeys_;
};
