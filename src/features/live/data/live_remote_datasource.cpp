/*
 * Gets the live categories and channels of the active profile and turns each provider's answer
 * into records. A request first reads the active profile; a demo address gets empty record lists
 * here, its channels coming from getDemoChannels. An Xtream profile is asked directly over HTTP,
 * another kind through the provider object of ProviderService. When that object is an M3uProvider
 * its playlist is loaded first, then turned into channels on a pool thread. getChannelChunks hands
 * a playlist out lazily, and for the other kinds wraps the full list of getChannels.
 */
#include "features/live/data/live_remote_datasource.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/extract_list.h"
#include "core/catalogue/record_reader.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/demo/demo_data.h"
#include "core/network/http_client.h"
#include "core/providers/m3u_provider.h"
#include "core/providers/provider_request.h"
#include "core/providers/provider_service.h"
#include "core/providers/provider_type.h"
#include "core/providers/stream_url_builder.h"
#include "core/utils/html_entities.h"
#include "core/providers/streaming_provider.h"

#include <QHash>

namespace {

constexpr char kTag[] = "[LIVE]";

} // namespace

namespace {

// One channel of a playlist: the entry that gives its fields (the last of its address), its id and its group
// (an index into the category ids, one shared text each: twelve bytes a channel for hundreds of thousands).
// A playlist's entries are fewer than its bytes, which stay under 4 GiB.
struct PlaylistChannel {
    quint32 entry;
    quint32 streamId;
    // Signed because -1 stands for no group; readers add 1 to reach its slot in the category ids.
    qint32 group;
};

ChannelModel playlistChannel(const M3uEntry& entry, const PlaylistChannel& channel, const QString& categoryId) {
    ChannelModel m;
    m.streamId = QString::number(channel.streamId);
    m.name = decodeHtmlEntities(entry.name);
    // Tested after decoding, so a name that only becomes blank once its entities are decoded also
    // falls back to the id.
    if (m.name.trimmed().isEmpty()) m.name = m.streamId;
    m.streamIcon = entry.logo;
    m.epgChannelId = entry.tvgId;
    m.categoryId = categoryId;
    m.streamUrl = entry.streamUrl;
    return m;
}

} // namespace

// Works in two stages: one pass over the playlist plans which entry makes which channel, and the
// returned reader builds the records only for the range it is asked for. The full models of a huge
// playlist therefore need not exist at once.
std::shared_ptr<RecordChunks<ChannelModel>>
LiveRemoteDatasource::playlistChunks(std::shared_ptr<const M3uPlaylist> playlist,
                                     const std::optional<QString>& categoryId) {
    auto channels = std::make_shared<std::vector<PlaylistChannel>>();
    channels->reserve(size_t(playlist->size()));
    // An address listed twice is one channel (its id is made from the address), where it was first listed:
    // the last entry wins, as it would in the batch, and the row is written once.
    QHash<quint32, qsizetype> positionOf;
    positionOf.reserve(playlist->size());
    // The category id of each group as the playlist gives it, the one of no group first.
    QStringList categoryIds(playlist->groups().size() + 1);
    // With a category given, groups that yield no stream keep a null slot in categoryIds. No
    // channel refers to such a slot, since a channel's group is set in the same call that fills
    // its slot.
    M3uProvider::forEachStream(*playlist, categoryId, [&](qsizetype at, quint32 streamId, const QString& category) {
        const qint32 group = playlist->groupOf(at);
        categoryIds[group + 1] = category;
        const auto seen = positionOf.constFind(streamId);
        if (seen == positionOf.cend()) {
            positionOf.insert(streamId, qsizetype(channels->size()));
            channels->push_back({quint32(at), streamId, group});
            return;
        }
        // Entries 0, 1, 2 with ids 7, 9, 7 give two channels: id 7 stays first but now points to
        // entry 2, id 9 follows with entry 1. The group moves with the entry, so name, address and
        // category come from the same listing.
        PlaylistChannel& kept = (*channels)[size_t(*seen)];
        kept.entry = quint32(at);
        kept.group = group;
    });
    // Counted after duplicates are merged, so it is the number of records the reader can give, not
    // the playlist's entry count.
    const qsizetype size = qsizetype(channels->size());
    // The reader owns shared references to the playlist and the plan, so it can be called after
    // this function has returned and after the provider has dropped its own playlist.
    return std::make_shared<RecordChunks<ChannelModel>>(
        size, [playlist, channels, categoryIds](qsizetype from, qsizetype to) {
            std::vector<qsizetype> positions;
            positions.reserve(size_t(to - from));
            // The range is half open: from 5000 to 10000 asks for 5000 entries. The positions may
            // run backwards, as a merged duplicate points to a later entry than its neighbours;
            // entries are matched to channels by index below, so entry i - from must belong to
            // channel i.
            for (qsizetype i = from; i < to; ++i) positions.push_back((*channels)[size_t(i)].entry);
            const QList<M3uEntry> entries = playlist->entriesAt(positions);
            QList<ChannelModel> out;
            out.reserve(to - from);
            for (qsizetype i = from; i < to; ++i) {
                const PlaylistChannel& channel = (*channels)[size_t(i)];
                out.append(playlistChannel(entries[i - from], channel, categoryIds[channel.group + 1]));
            }
            return out;
        });
}

// Reads the whole plan as one chunk, so the full list and the chunked one share the same merging,
// order and fallback names.
QList<ChannelModel> LiveRemoteDatasource::playlistChannels(std::shared_ptr<const M3uPlaylist> playlist,
                                                           const std::optional<QString>& categoryId) {
    const auto chunks = playlistChunks(std::move(playlist), categoryId);
    return chunks->read(0, chunks->size());
}

LiveRemoteDatasource::LiveRemoteDatasource(std::shared_ptr<HttpClient> http,
                                           std::shared_ptr<ActiveProfileProvider> profiles,
                                           std::shared_ptr<ProviderService> providers)
    : http_(std::move(http)), profiles_(std::move(profiles)), providers_(std::move(providers)) {}

QCoro::Task<bool> LiveRemoteDatasource::isDemo() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    co_return DemoData::isDemoAddress(profile.url);
}

QCoro::Task<QList<Channel>> LiveRemoteDatasource::getDemoChannels(std::optional<QString> categoryId,
                                                                  QSet<QString> excluded) {
    co_return DemoData::liveChannelsOf(categoryId, excluded);
}

// The parameters are taken by value because they must outlive the wait for the answer. A missing
// or empty category leaves category_id out of the request.
QCoro::Task<QJsonArray> LiveRemoteDatasource::xtreamList(ProfileData profile, QString action,
                                                         std::optional<QString> categoryId) {
    QueryParams params{{QStringLiteral("username"), profile.username},
                       {QStringLiteral("password"), profile.password},
                       {QStringLiteral("action"), action}};
    if (categoryId && !categoryId->isEmpty()) params.append({QStringLiteral("category_id"), *categoryId});
    // Kept in a local because the view passed below only points into its body.
    const HttpResponse response =
        co_await http_->get(provider_request::withQuery(StreamUrlBuilder::xtreamApi(profile.url), params));
    co_return extractCatalogueList(provider_request::decode(response), QByteArrayView(response.body));
}

// Not a coroutine itself: it passes on the task of the shared catalogue code, with the action for
// live streams filled in.
QCoro::Task<QByteArray> LiveRemoteDatasource::xtreamStreamsBody(ProfileData profile, std::optional<QString> categoryId,
                                                                std::shared_ptr<RefreshProgress> progress) {
    return xtream_catalogue::body(http_, std::move(profile), QStringLiteral("get_live_streams"), std::move(categoryId),
                                  std::move(progress));
}

QCoro::Task<QList<ChannelModel>> LiveRemoteDatasource::readXtreamStreams(QByteArray body) {
    return xtream_catalogue::readListOffThread(std::move(body), &ChannelModel::fromJson, kTag);
}

// The chunked counterpart of readXtreamStreams, using the same record mapping.
QCoro::Task<std::shared_ptr<RecordChunks<ChannelModel>>> LiveRemoteDatasource::xtreamStreamChunks(QByteArray body) {
    return xtream_catalogue::chunksOffThread(std::move(body), &ChannelModel::fromJson, kTag);
}

QCoro::Task<QList<CategoryModel>> LiveRemoteDatasource::getCategories() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    // Checked before the provider kind, so a demo address makes no request whatever type its
    // profile has.
    if (DemoData::isDemoAddress(profile.url)) co_return QList<CategoryModel>();
    const ProviderType kind = ProviderType::fromString(profile.profileType);
    if (kind == ProviderType::xtream) {
        const QJsonArray list = co_await xtreamList(profile, QStringLiteral("get_live_categories"), std::nullopt);
        // Converted directly on the calling thread, unlike the channel lists, which are converted
        // off it.
        co_return readRecords(list, &CategoryModel::fromJson, kTag);
    }
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    const QJsonArray list = co_await provider->getLiveCategories();
    co_return xtream_catalogue::readCategories(kind, list, kTag);
}

QCoro::Task<std::shared_ptr<RecordChunks<ChannelModel>>>
LiveRemoteDatasource::getChannelChunks(std::optional<QString> categoryId) {
    auto asking = profiles_->requireActiveProfile();
    const ProfileData profile = co_await asking;
    if (!DemoData::isDemoAddress(profile.url) &&
        ProviderType::fromString(profile.profileType) != ProviderType::xtream) {
        auto providing = providers_->getProvider();
        const std::shared_ptr<StreamingProvider> provider = co_await providing;
        // The cast decides by the object's real type. The raw pointer stays valid across the waits
        // below because `provider` holds the object in this coroutine's frame.
        if (auto* playlist = dynamic_cast<M3uProvider*>(provider.get())) {
            // The categories' load just before downloaded the playlist, or failed to.
            auto loading = playlist->_loadIfNeeded(M3uProvider::AfterFailure::reuse);
            co_await loading;
            // An empty id means no filter, the same as none; left as it is, it would be taken for
            // a category of its own.
            if (categoryId && categoryId->isEmpty()) categoryId.reset();
            // Which entry makes which channel, worked out over hundreds of thousands of entries on a pool thread.
            auto planning = QtConcurrent::run(&LiveRemoteDatasource::playlistChunks, playlist->playlist(), categoryId);
            co_return co_await planning;
        }
    }
    // Reached for demo, Xtream and providers other than a playlist. getChannels reads the profile
    // again and repeats the demo check itself; the list is complete in memory before it is
    // wrapped.
    auto fetching = getChannels(std::move(categoryId));
    QList<ChannelModel> channels = co_await fetching;
    co_return std::make_shared<RecordChunks<ChannelModel>>(std::move(channels));
}

QCoro::Task<QList<ChannelModel>> LiveRemoteDatasource::getChannels(std::optional<QString> categoryId) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (DemoData::isDemoAddress(profile.url)) co_return QList<ChannelModel>();
    if (categoryId && categoryId->isEmpty()) categoryId.reset();
    const ProviderType kind = ProviderType::fromString(profile.profileType);
    if (kind == ProviderType::xtream) {
        QByteArray body = co_await xtreamStreamsBody(profile, categoryId);
        co_return co_await readXtreamStreams(std::move(body));
    }
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    if (auto* playlist = dynamic_cast<M3uProvider*>(provider.get())) {
        auto loading = playlist->_loadIfNeeded(M3uProvider::AfterFailure::reuse);
        co_await loading;
        // Hundreds of thousands of entries for a large playlist: made into records on a pool thread.
        auto making = QtConcurrent::run(&LiveRemoteDatasource::playlistChannels, playlist->playlist(), categoryId);
        co_return co_await making;
    }
    const QJsonArray list = co_await provider->getLiveStreams(categoryId);
    // The kind picks the mapping for the provider's own field layout; a kind without a case is
    // read with the same mapping as an Xtream answer.
    switch (kind) {
    case ProviderType::stalker:
        co_return co_await xtream_catalogue::readRecordsOffThread(list, &ChannelModel::fromStalker, kTag);
    case ProviderType::fastogt:
        co_return co_await xtream_catalogue::readRecordsOffThread(list, &ChannelModel::fromFastOgt, kTag);
    default: co_return co_await xtream_catalogue::readRecordsOffThread(list, &ChannelModel::fromJson, kTag);
    }
}
