#include "features/vod/data/vod_remote_datasource.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/providers/provider_service.h"
#include "core/providers/stream_url_builder.h"
#include "core/providers/streaming_provider.h"

namespace {

constexpr char kTag[] = "[VOD]";

// A detail part: an object as it is, the first element of a list that starts with an object, else the
// whole answer.
QJsonObject partOf(const QJsonObject& body, QLatin1StringView key) {
    const QJsonValue v = body.value(key);
    if (v.isObject()) return v.toObject();
    if (v.isArray() && !v.toArray().isEmpty() && v.toArray().first().isObject()) return v.toArray().first().toObject();
    return body;
}

QJsonObject objectOrFail(const QJsonValue& v, QLatin1StringView key) {
    if (!v.isObject()) throw RecordTypeError(key, "an object", v);
    return v.toObject();
}

// A portal names its movies' fields its own way; every other kind uses the Xtream Codes keys.
VodItemModel (*movieReader(const ProfileData& profile))(const RecordFields&) {
    return ProviderType::fromString(profile.profileType) == ProviderType::stalker ? &VodItemModel::fromStalker
                                                                                  : &VodItemModel::fromJson;
}

} // namespace

VodRemoteDatasource::VodRemoteDatasource(std::shared_ptr<HttpClient> http,
                                         std::shared_ptr<ActiveProfileProvider> profiles,
                                         std::shared_ptr<ProviderService> providers)
    : http_(std::move(http)), profiles_(std::move(profiles)), providers_(std::move(providers)) {}

QCoro::Task<QList<CategoryModel>> VodRemoteDatasource::getCategories() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    co_return co_await xtream_catalogue::categories(http_, providers_, profile, QStringLiteral("get_vod_categories"),
                                                    &StreamingProvider::getVodCategories, kTag);
}

QCoro::Task<QList<VodItemModel>> VodRemoteDatasource::getVodItems(std::optional<QString> categoryId) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
        QByteArray body =
            co_await xtream_catalogue::body(http_, profile, QStringLiteral("get_vod_streams"), categoryId);
        co_return co_await xtream_catalogue::readListOffThread(std::move(body), &VodItemModel::fromJson, kTag);
    }
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    const QJsonArray list = co_await provider->getVodStreams(categoryId);
    co_return co_await xtream_catalogue::readRecordsOffThread(list, movieReader(profile), kTag);
}

QCoro::Task<std::optional<xtream_catalogue::FreshList>>
VodRemoteDatasource::xtreamList(std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) != ProviderType::xtream) co_return std::nullopt;
    const QString action = QStringLiteral("get_vod_streams");
    auto fetching = xtream_catalogue::fetchList(http_, profile, action, std::move(categoryId), std::move(progress));
    xtream_catalogue::FreshList list = co_await fetching;
    co_return list;
}

QCoro::Task<QList<VodItemModel>> VodRemoteDatasource::readXtreamList(QByteArray body) {
    return xtream_catalogue::readListOffThread(std::move(body), &VodItemModel::fromJson, kTag);
}

QCoro::Task<std::pair<VodInfoModel, VodItemModel>> VodRemoteDatasource::getVodDetail(QString vodId) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    QJsonObject info;
    QJsonObject movie;
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
        const HttpResponse response = co_await xtream_catalogue::get(
            http_, profile, QStringLiteral("get_vod_info"), xtream_catalogue::idParam(QStringLiteral("vod_id"), vodId));
        const QJsonValue body = provider_request::decode(response);
        if (!body.isObject()) throw ServerException(QStringLiteral("Données VOD vides"));
        info = partOf(body.toObject(), QLatin1StringView("info"));
        movie = partOf(body.toObject(), QLatin1StringView("movie_data"));
    } else {
        const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
        const QJsonObject map = co_await provider->getVodInfo(vodId);
        if (map.contains(QLatin1StringView("info")) && map.contains(QLatin1StringView("movie_data"))) {
            info = objectOrFail(map.value(QLatin1StringView("info")), QLatin1StringView("info"));
            movie = objectOrFail(map.value(QLatin1StringView("movie_data")), QLatin1StringView("movie_data"));
        } else {
            info = map;
            movie = map;
        }
    }
    co_return std::pair<VodInfoModel, VodItemModel>(VodInfoModel::fromJson(info), movieReader(profile)(movie));
}

QCoro::Task<QString> VodRemoteDatasource::buildStreamUrl(qint64 streamId, QString extension) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream)
        co_return StreamUrlBuilder::vod(profile.url, profile.username, profile.password, streamId, extension);
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    co_return provider->buildVodUrl(QString::number(streamId), extension);
}

QCoro::Task<std::optional<QString>> VodRemoteDatasource::buildBaseStreamUrl() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) != ProviderType::xtream) co_return std::nullopt;
    co_return profile.url + QStringLiteral("/movie/") + StreamUrlBuilder::encodeCredential(profile.username) +
        QLatin1Char('/') + StreamUrlBuilder::encodeCredential(profile.password);
}

QCoro::Task<catalogue_digest::Stamp> VodRemoteDatasource::recordsStamp(std::optional<QString> categoryId,
                                                                       QList<VodItemModel> models) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    auto stamping = xtream_catalogue::recordsStamp(profile, QStringLiteral("vod_streams"), std::move(categoryId),
                                                   std::move(models));
    catalogue_digest::Stamp stamp = co_await stamping;
    co_return stamp;
}
