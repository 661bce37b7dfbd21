#include "features/live/data/live_repository_impl.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/answer_ceiling.h"
#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/catalogue_rows.h"
#include "core/catalogue/hidden_categories.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/errors/failure_mapping.h"
#include "core/network/http_failure.h"
#include "core/providers/provider_type.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// What a watch of the stored channels delivers: the demo's channels instead, for the demo profile.
QList<Channel> delivered(const QList<ChannelData>& rows, const std::optional<DemoFavorites>& demo) {
    return demo ? demo->applied(DemoData::liveChannels()) : channelsFromRows(rows);
}

QCoro::Task<QList<Channel>> firstChannels(QueryStream<QList<ChannelData>> rows, std::optional<DemoFavorites> demo) {
    const QList<ChannelData> list = co_await rows.first();
    co_return delivered(list, demo);
}

// The HTTP client wraps the data layer's exception in its failure: take it out first, so a time-out
// becomes the NetworkFailure with its French message.
[[noreturn]] void rethrowAsFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        if (failure.cause) throwAsFailure(failure.cause, OtherErrors::Rethrow);
        throw;
    } catch (...) { throwAsFailure(std::current_exception(), OtherErrors::Rethrow); }
}

// The records a range at a time, as the write reads them: a playlist's are made for it and gone after it.
QByteArray digestOf(RecordChunks<ChannelModel>& records, const QStringList& context) {
    catalogue_digest::Builder digest(context);
    for (qsizetype from = 0; from < records.size(); from += LiveLocalDatasource::kStageChunk) {
        for (const ChannelModel& m :
             records.read(from, std::min(from + LiveLocalDatasource::kStageChunk, records.size()))) {
            digest.add(m.streamId);
            digest.add(m.name);
            digest.add(m.streamIcon);
            digest.add(m.epgChannelId);
            digest.add(m.categoryId);
            digest.add(m.num);
            digest.add(m.streamUrl);
        }
    }
    return digest.result();
}

QCoro::Task<QByteArray> digestOffThread(std::shared_ptr<RecordChunks<ChannelModel>> records, QStringList context) {
    auto future = QtConcurrent::run(
        [records = std::move(records), context = std::move(context)] { return digestOf(*records, context); });
    const QByteArray digest = co_await future;
    co_return digest;
}

// A one-category answer stands for the whole category, so what it no longer lists goes. An empty list is
// what every unreadable answer becomes, so it cannot be told from a broken one and replaces nothing.
std::optional<QString> replacedCategory(const std::optional<QString>& categoryId, qsizetype records) {
    if (!categoryId || categoryId->isEmpty() || records == 0) return std::nullopt;
    return categoryId;
}

} // namespace

LiveRepositoryImpl::LiveRepositoryImpl(std::shared_ptr<LiveRemoteDatasource> remote,
                                       std::shared_ptr<LiveLocalDatasource> local,
                                       std::shared_ptr<ActiveProfileProvider> profiles,
                                       std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<PreferencesStore> preferences)
    : remote_(std::move(remote)),
      local_(std::move(local)),
      profiles_(std::move(profiles)),
      database_(std::move(database)),
      demoFavorites_(preferences),
      preferences_(preferences),
      progress_(std::make_shared<RefreshProgress>()),
      refreshes_(std::move(preferences)) {}

// The demo test is awaited into a named value: GCC 12 resumes a dangling frame after `if (co_await ...)`
// followed by a co_return.
QCoro::Task<QList<Category>> LiveRepositoryImpl::getCategories() {
    const qint64 profile = HiddenCategories::activeProfile(*preferences_).value_or(0);
    auto loading = categoryLoads_[profile].run([this] { return fetchCategories(); });
    co_return co_await loading;
}

QCoro::Task<QList<Category>> LiveRepositoryImpl::fetchCategories() {
    if (const bool demo = co_await remote_->isDemo(); demo) co_return DemoData::liveCategories();
    std::exception_ptr error;
    try {
        const QList<CategoryModel> models = co_await remote_->getCategories();
        QList<Category> out;
        out.reserve(models.size());
        for (const CategoryModel& m : models) out.append(CategoryModelMapper::toDomain(m));
        co_return out;
    } catch (...) { error = std::current_exception(); }
    rethrowAsFailure(error);
}

// The page size is 50 whatever `limit` says.
QCoro::Task<QList<Channel>> LiveRepositoryImpl::getChannelsPaginated(std::optional<QString> categoryId, int limit,
                                                                     int offset, QSet<QString> excluded) {
    Q_UNUSED(limit);
    if (const bool demo = co_await remote_->isDemo(); demo)
        co_return demoFavorites_.applied(DemoData::liveChannelsPage(categoryId, offset, excluded));
    const QList<ChannelData> page =
        co_await local_->getChannelsPaginated(std::move(categoryId), offset, std::move(excluded));
    co_return channelsFromRows(page);
}

QCoro::Task<> LiveRepositoryImpl::refreshChannels(std::optional<QString> categoryId) {
    return refreshes_.run(std::move(categoryId), [this](std::optional<QString> asked) { return refreshNow(asked); });
}

QCoro::Task<> LiveRepositoryImpl::refreshNow(std::optional<QString> categoryId) {
    if (const bool demo = co_await remote_->isDemo(); demo) co_return;
    std::exception_ptr error;
    try {
        const ProfileData profile = co_await profiles_->requireActiveProfile();
        progress_->start();
        if (categoryId && categoryId->isEmpty()) categoryId.reset();
        std::shared_ptr<RecordChunks<ChannelModel>> records;
        QByteArray digest;
        std::optional<QString> replaced;
        // Every task is named: GCC 12 destroys a temporary inside a co_await expression twice.
        if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
            // The answer is compared with the last one written before it is read: the same bytes again
            // have nothing to change, and cost neither a reading nor a write.
            QByteArray body = co_await remote_->xtreamStreamsBody(profile, categoryId, progress_);
            const QStringList context =
                catalogue_digest::context(profile, QStringLiteral("get_live_streams"), categoryId);
            auto hashing = catalogue_digest::ofOffThread(body, context);
            digest = co_await hashing;
            auto lookup = catalogue_digest::isStored(database_, "channels", profile.id, digest);
            if (const bool same = co_await lookup; same) co_return;
            if (categoryId) {
                // A category's list is short, and whether it replaces the category depends on its records.
                auto reading = LiveRemoteDatasource::readXtreamStreams(std::move(body));
                QList<ChannelModel> models = co_await reading;
                replaced = replacedCategory(categoryId, models.size());
                records = std::make_shared<RecordChunks<ChannelModel>>(std::move(models));
            } else {
                // The whole list is only split into its records here; they are read as they are written.
                auto splitting = LiveRemoteDatasource::xtreamStreamChunks(std::move(body));
                records = co_await splitting;
            }
            refuseOversizedAnswer(QStringLiteral("[LIVE]"), QStringLiteral("chaînes"), records->size(), entryCeiling_);
        } else {
            // The other kinds' clients hand over records, not bytes: the same records again write nothing.
            const QStringList context =
                catalogue_digest::context(profile, QStringLiteral("live_streams:") + profile.profileType, categoryId);
            auto fetching = remote_->getChannelChunks(categoryId);
            records = co_await fetching;
            refuseOversizedAnswer(QStringLiteral("[LIVE]"), QStringLiteral("chaînes"), records->size(), entryCeiling_);
            auto hashing = digestOffThread(records, context);
            digest = co_await hashing;
            auto lookup = catalogue_digest::isStored(database_, "channels", profile.id, digest);
            if (const bool same = co_await lookup; same) co_return;
            replaced = replacedCategory(categoryId, records->size());
        }
        catalogue_digest::Stamp stamp;
        stamp.profileId = profile.id;
        stamp.digest = digest;
        auto saving = local_->saveChannels(std::move(records), profile.url, profile.username, profile.password,
                                           std::move(stamp), progress_, std::move(replaced), !categoryId);
        co_await saving;
        co_return;
    } catch (...) { error = std::current_exception(); }
    rethrowAsFailure(error);
}

// Every channel whatever the category, as the controllers ask for it.
QCoro::Task<ChannelListStream> LiveRepositoryImpl::watchChannels(std::optional<QString> categoryId) {
    Q_UNUSED(categoryId);
    const bool isDemo = co_await remote_->isDemo();
    const std::optional<DemoFavorites> demo = isDemo ? std::optional(demoFavorites_) : std::nullopt;
    const QueryStream<QList<ChannelData>> rows = local_->watchChannels();
    ChannelListStream stream;
    stream.first = [rows, demo] { return firstChannels(rows, demo); };
    stream.listen = [rows, demo](QObject* context, ChannelListStream::OnData onData,
                                 ChannelListStream::OnError onError) {
        auto subscription = std::make_shared<Subscription>(rows.listen(
            context,
            [onData = std::move(onData), demo](const QList<ChannelData>& list) { onData(delivered(list, demo)); },
            std::move(onError)));
        return std::function<void()>([subscription] { subscription->cancel(); });
    };
    co_return stream;
}

QCoro::Task<QList<Channel>> LiveRepositoryImpl::searchChannels(QString query, QSet<QString> excluded) {
    if (const bool demo = co_await remote_->isDemo(); demo)
        co_return demoFavorites_.applied(DemoData::searchLiveChannels(query, excluded));
    const QList<ChannelData> found = co_await local_->searchChannels(std::move(query), std::move(excluded));
    co_return channelsFromRows(found);
}

QCoro::Task<> LiveRepositoryImpl::toggleFavorite(QString channelId) {
    if (const bool demo = co_await remote_->isDemo(); demo) {
        demoFavorites_.toggleChannel(channelId);
        co_return;
    }
    co_await local_->toggleFavorite(std::move(channelId));
}

QCoro::Task<std::optional<QString>> LiveRepositoryImpl::getChannelCategoryId(QString channelId) {
    if (const bool demo = co_await remote_->isDemo(); demo) co_return DemoData::liveChannelCategoryId(channelId);
    const std::optional<QString> categoryId = co_await local_->getChannelCategoryId(std::move(channelId));
    co_return categoryId;
}

QCoro::Task<std::optional<QString>> LiveRepositoryImpl::getChannelName(QString channelId) {
    return local_->getChannelName(std::move(channelId));
}

QCoro::Task<QStringList> LiveRepositoryImpl::getChannelCategoryIds(QSet<QString> excluded) {
    if (const bool demo = co_await remote_->isDemo(); demo) {
        QStringList ids;
        for (const Channel& c : DemoData::liveChannelsOf(std::nullopt, excluded))
            if (!ids.contains(c.categoryId)) ids << c.categoryId;
        co_return ids;
    }
    const QStringList ids = co_await local_->getChannelCategoryIds(std::move(excluded));
    co_return ids;
}

QCoro::Task<QList<Channel>> LiveRepositoryImpl::getFirstChannels(std::optional<QString> categoryId, int limit,
                                                                 QSet<QString> excluded) {
    if (const bool demo = co_await remote_->isDemo(); demo)
        co_return demoFavorites_.applied(DemoData::liveChannelsOf(categoryId, excluded).mid(0, std::max(limit, 0)));
    const QList<ChannelData> rows =
        co_await local_->getFirstChannels(std::move(categoryId), limit, std::move(excluded));
    co_return channelsFromRows(rows);
}
