#pragma once

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/record_chunks.h"
#include "core/database/query_stream.h"
#include "core/database/tables.h"
#include "features/live/data/channel_model.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class RefreshProgress;

// The stored channels. Addresses are written in their stored form: an Xtream Codes stream's address is
// built with "{cred}" in place of the credentials, another kind's own address has its segments equal to
// the account's user name or password replaced the same way.
class LiveLocalDatasource {
public:
    // A list of more than this many records is written in steps (see saveChannels).
    static constexpr qsizetype kStageChunk = 5000;

    explicit LiveLocalDatasource(std::shared_ptr<AppDatabase> database, qsizetype stageChunk = kStageChunk);

    QueryStream<QList<ChannelData>> watchChannels();
    // Insert-or-update on the database's worker, as one unit: favourite flags, last-watched times and
    // positions survive; a record whose address would keep a credential is left out (and counted in the log).
    // A list longer than the stage chunk is written one chunk a transaction: the writer serves other writes (a
    // movie refresh) between two chunks instead of waiting for the whole list. Into an empty table the rows go
    // in place and a failure on the way takes them back, then or at the next opening (see unfinished_load); over stored channels they are staged and moved in one
    // last transaction, so a failure before it leaves the stored channels as they were.
    // `stamp` is the digest of the answer the records came from, stored with them (none: forgotten).
    // `progress`, when given, is told the rows written as the batch goes. `replacedCategory`: the records are
    // that category's whole list, so its stored channels that are not among them go in the same transaction
    // (the others keep their rows, flags and ids). `wholeList`: the records are the provider's whole list, so
    // the profile's channels it no longer names go in the transaction that writes it, but for those the user
    // marked (a favourite, a time watched or a position), which stay.
    QCoro::Task<> saveChannels(QList<ChannelModel> channels, QString serverAddress, QString username, QString password,
                               catalogue_digest::Stamp stamp = {}, std::shared_ptr<RefreshProgress> progress = nullptr,
                               std::optional<QString> replacedCategory = std::nullopt, bool wholeList = false);
    // The same with the records read a chunk at a time as they are written (see RecordChunks); an answer
    // that turns out to be no JSON on the way throws and leaves the catalogue as the failure above does.
    QCoro::Task<> saveChannels(std::shared_ptr<RecordChunks<ChannelModel>> channels, QString serverAddress,
                               QString username, QString password, catalogue_digest::Stamp stamp = {},
                               std::shared_ptr<RefreshProgress> progress = nullptr,
                               std::optional<QString> replacedCategory = std::nullopt, bool wholeList = false);
    QCoro::Task<QList<ChannelData>> getChannelsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                         QSet<QString> excluded);
    // Rows outside `excluded` whose name contains the query, ignoring case, by name.
    QCoro::Task<QList<ChannelData>> searchChannels(QString query, QSet<QString> excluded);
    // The categories holding a channel outside `excluded`, and the first `limit` such channels by name.
    QCoro::Task<QStringList> getChannelCategoryIds(QSet<QString> excluded);
    QCoro::Task<QList<ChannelData>> getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                     QSet<QString> excluded);
    QCoro::Task<> toggleFavorite(QString channelId);
    QCoro::Task<std::optional<QString>> getChannelCategoryId(QString channelId);
    QCoro::Task<std::optional<QString>> getChannelName(QString channelId);

    // The row written for a record, or none when its address would keep a credential.
    static std::optional<ChannelsCompanion> rowFor(const ChannelModel& model, const QString& serverAddress,
                                                   const QString& username, const QString& password);

private:
    static QCoro::Task<qsizetype> saveStaged(std::shared_ptr<AppDatabase> database, qsizetype chunk,
                                             std::shared_ptr<RecordChunks<ChannelModel>> channels,
                                             QString serverAddress, QString username, QString password,
                                             catalogue_digest::Stamp stamp, std::shared_ptr<RefreshProgress> progress,
                                             std::optional<QString> replacedCategory, bool wholeList);

    std::shared_ptr<AppDatabase> database_;
    qsizetype stageChunk_;
};
