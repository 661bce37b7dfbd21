#pragma once

#include "core/catalogue/category_model.h"
#include "core/catalogue/channel.h"
#include "core/catalogue/record_chunks.h"
#include "features/live/data/channel_model.h"

#include <QJsonArray>
#include <QList>
#include <QSet>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ActiveProfileProvider;
class HttpClient;
class M3uPlaylist;
class ProviderService;
class RefreshProgress;
struct ProfileData;

// Asks the active profile's provider for its live categories and streams: an Xtream Codes server
// directly through the provider HTTP client, the other kinds through their client. Each record is read
// by its kind's own keys; a record that cannot be read is left out (and logged), never the whole list.
// Transport errors arrive as the HTTP client throws them.
class LiveRemoteDatasource {
public:
    LiveRemoteDatasource(std::shared_ptr<HttpClient> http, std::shared_ptr<ActiveProfileProvider> profiles,
                         std::shared_ptr<ProviderService> providers);

    QCoro::Task<QList<CategoryModel>> getCategories();
    // One category's streams, or every stream for none or an empty id.
    QCoro::Task<QList<ChannelModel>> getChannels(std::optional<QString> categoryId);
    // The same handed over a range at a time. A playlist is not downloaded again when the categories' load
    // before it failed to: that failure is the answer (see M3uProvider::AfterFailure). A playlist's records are made from its client's entries as the
    // write comes to them, never all at once (see playlistChunks); the other kinds' lists are read whole.
    QCoro::Task<std::shared_ptr<RecordChunks<ChannelModel>>> getChannelChunks(std::optional<QString> categoryId);
    // An Xtream Codes profile's "get_live_streams" answer as it came, received in pieces (not decoded on
    // this thread), and its reading on a pool thread: the refresh keeps the two apart to compare the answer
    // with the last one stored before reading it.
    QCoro::Task<QByteArray> xtreamStreamsBody(ProfileData profile, std::optional<QString> categoryId,
                                              std::shared_ptr<RefreshProgress> progress = nullptr);
    static QCoro::Task<QList<ChannelModel>> readXtreamStreams(QByteArray body);
    // The same body split into its records, read later a chunk at a time (see RecordChunks).
    static QCoro::Task<std::shared_ptr<RecordChunks<ChannelModel>>> xtreamStreamChunks(QByteArray body);
    QCoro::Task<bool> isDemo();
    QCoro::Task<QList<Channel>> getDemoChannels(std::optional<QString> categoryId, QSet<QString> excluded = {});

    // A playlist's entries as channels, without a JSON map each (the largest lists take this road); an
    // address listed twice gives one channel, with its last entry's fields.
    static QList<ChannelModel> playlistChannels(std::shared_ptr<const M3uPlaylist> playlist,
                                                const std::optional<QString>& categoryId);
    // The same channels, each range made from the playlist's bytes when it is read, its entries with it: no
    // more than a range's entries exist at once. Only which entry gives each channel, its id and its category
    // are worked out here (a few bytes a channel).
    static std::shared_ptr<RecordChunks<ChannelModel>> playlistChunks(std::shared_ptr<const M3uPlaylist> playlist,
                                                                      const std::optional<QString>& categoryId);

private:
    QCoro::Task<QJsonArray> xtreamList(ProfileData profile, QString action, std::optional<QString> categoryId);

    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<ProviderService> providers_;
};
