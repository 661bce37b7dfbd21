#pragma once

#include "core/providers/streaming_provider.h"
#include "core/utils/m3u_playlist.h"
#include "core/utils/shared_run.h"

#include <exception>

#include <functional>
#include <memory>

class HttpClient;

// A playlist served over HTTP: downloaded once per client, its groups become the live categories and
// its entries the live streams, in the Xtream map shape. No movies, no series.
class M3uProvider final : public StreamingProvider {
public:
    M3uProvider(std::shared_ptr<HttpClient> http, QString url);

    // The playlist as downloaded last (empty before): kept as its bytes, its entries made as they are read.
    std::shared_ptr<const M3uPlaylist> playlist() const { return playlist_; }
    const QJsonArray& categories() const { return categories_; }

    QCoro::Task<bool> authenticate() override;
    QCoro::Task<QJsonArray> getLiveCategories() override;
    QCoro::Task<QJsonArray> getLiveStreams(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonArray> getVodCategories() override;
    QCoro::Task<QJsonArray> getVodStreams(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonObject> getVodInfo(QString vodId) override;
    QCoro::Task<QJsonArray> getSeriesCategories() override;
    QCoro::Task<QJsonArray> getSeries(std::optional<QString> categoryId = std::nullopt) override;
    QCoro::Task<QJsonObject> getSeriesInfo(QString seriesId) override;

    // A playlist lists no movie and no series, so there is no such address.
    QString buildVodUrl(const QString& streamId, const QString& extension) const override;
    QString buildSeriesUrl(const QString& episodeId, const QString& extension) const override;

    // One category map per distinct non-empty group, in order of first appearance; its id is its place.
    static QJsonArray buildCategories(const M3uPlaylist& playlist);
    // The stream maps of one category (a valid id) or of every entry.
    static QJsonArray streamMaps(const M3uPlaylist& playlist, const std::optional<QString>& categoryId);

    // The same streams without a map each: `visit` gets the entry's position, its stream id (distinctStreamIds
    // over the whole playlist: a stable hash of its address, never 0, moved on only where two addresses collide)
    // and its category id ("" for an entry without a group). Large playlists take this road into the database.
    using StreamVisitor = std::function<void(qsizetype entry, quint32 streamId, const QString& categoryId)>;
    static void forEachStream(const M3uPlaylist& playlist, const std::optional<QString>& categoryId,
                              const StreamVisitor& visit);

    // What a load does when the last download failed: download again, or give that failure again. A screen's
    // categories and channels both come from one playlist: the first of its loads downloads, and the second
    // takes the outcome instead of fetching hundreds of megabytes a second time.
    enum class AfterFailure { retry, reuse };

    // Downloads the playlist once it is needed; a load that comes while a download runs waits for that one.
    // An answer that is no playlist (a web page, an empty body) throws InvalidAnswerException and leaves
    // nothing loaded.
    QCoro::Task<> _loadIfNeeded(AfterFailure afterFailure = AfterFailure::retry);

private:
    // Whoever loads holds the client until the download has ended.
    QCoro::Task<> download();
    QCoro::Task<> fetch();

    std::shared_ptr<HttpClient> http_;
    QString url_;
    std::shared_ptr<const M3uPlaylist> playlist_ = std::make_shared<const M3uPlaylist>();
    QJsonArray categories_;
    SharedRun<void> download_;
    std::exception_ptr lastFailure_;
};
