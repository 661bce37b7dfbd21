#include "features/live/data/live_local_datasource.h"

#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/search_index.h"
#include "core/providers/stream_url_builder.h"
#include "platform/log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Rows written between two reports to a screen that follows the refresh.
constexpr qsizetype kStoredStep = 5000;

QCoro::Task<> logWithheld(QCoro::Task<qsizetype> write) {
    const qsizetype withheld = co_await std::move(write);
    if (withheld > 0)
        klog::line(QStringLiteral("[SECURITY] %1 channel(s) not stored: their address holds the account's credentials "
                                  "where they cannot be put back")
                       .arg(withheld));
}

} // namespace

LiveLocalDatasource::LiveLocalDatasource(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QueryStream<QList<ChannelData>> LiveLocalDatasource::watchChannels() { return database_->watchChannels(); }

std::optional<ChannelsCompanion> LiveLocalDatasource::rowFor(const ChannelModel& model, const QString& serverAddress,
                                                             const QString& username, const QString& password) {
    std::optional<QString> address;
    if (model.streamUrl)
        address = StreamUrlBuilder::stripOwnCredentials(*model.streamUrl, serverAddress, username, password);
    else
        address = StreamUrlBuilder::storedLive(serverAddress, model.streamId);
    if (!address) return std::nullopt;
    return ChannelsCompanion::insert(model.streamId, model.name, *address, model.categoryId,
                                     Value<std::optional<QString>>(model.streamIcon),
                                     Value<std::optional<QString>>(model.epgChannelId));
}

QCoro::Task<> LiveLocalDatasource::saveChannels(QList<ChannelModel> channels, QString serverAddress, QString username,
                                                QString password, catalogue_digest::Stamp stamp,
                                                std::shared_ptr<RefreshProgress> progress,
                                                std::optional<QString> replacedCategory) {
    // Each row is made on the worker as it is written: a large catalogue never waits on the UI thread and
    // never sits in memory a second time as rows. (Not a coroutine: its arguments go straight into the job.)
    return logWithheld(database_->batch(
        [channels = std::move(channels), serverAddress = std::move(serverAddress), username = std::move(username),
         password = std::move(password), stamp = std::move(stamp), progress = std::move(progress),
         replacedCategory = std::move(replacedCategory)](DatabaseConnection& c) {
            qsizetype withheld = 0;
            qsizetype done = 0;
            search_index::bulkWrite(c, "channels", channels.size(), [&] {
                if (replacedCategory) {
                    // The answer's ids go in as one bound JSON list: any number of them, one statement.
                    QJsonArray listed;
                    for (const ChannelModel& model : channels) listed.append(model.streamId);
                    c.execute("DELETE FROM channels WHERE category_id = ? AND id NOT IN (SELECT value FROM json_each(?))",
                              {*replacedCategory, QString::fromUtf8(QJsonDocument(listed).toJson(QJsonDocument::Compact))},
                              tableBit(tables::channels));
                }
                for (const ChannelModel& model : channels) {
                    if (const auto row = rowFor(model, serverAddress, username, password))
                        c.insert(*row, DatabaseConnection::InsertMode::Upsert);
                    else
                        ++withheld;
                    if (++done % kStoredStep == 0) RefreshProgress::storedFromWorker(progress, done - withheld);
                }
            });
            RefreshProgress::storedFromWorker(progress, done - withheld);
            catalogue_digest::afterWrite(c, "channels", channels.size(), stamp);
            return withheld;
        }));
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::getChannelsPaginated(std::optional<QString> categoryId,
                                                                         qint64 offset, QSet<QString> excluded) {
    return database_->getChannelsPaginated(std::move(categoryId), offset, std::move(excluded));
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::searchChannels(QString query, QSet<QString> excluded) {
    return database_->searchChannels(std::move(query), std::move(excluded));
}

QCoro::Task<QStringList> LiveLocalDatasource::getChannelCategoryIds(QSet<QString> excluded) {
    return database_->getChannelCategoryIds(std::move(excluded));
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                                       QSet<QString> excluded) {
    return database_->getFirstChannels(std::move(categoryId), limit, std::move(excluded));
}

QCoro::Task<> LiveLocalDatasource::toggleFavorite(QString channelId) {
    co_await database_->invertChannelFavorite(std::move(channelId));
}

QCoro::Task<std::optional<QString>> LiveLocalDatasource::getChannelCategoryId(QString channelId) {
    return database_->getChannelCategoryId(std::move(channelId));
}
