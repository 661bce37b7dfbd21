/*
 * Fetches a movie's detail and builds playable addresses for the active profile. Each method first
 * awaits that profile, then branches on its type: Xtream is handled here from the profile's own
 * fields, while other types go through the provider's client. A detail ends as two JSON objects,
 * one for the information and one for the movie, which may be the same object when the answer is
 * flat.
 */
#include "features/vod/data/vod_remote_datasource.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/providers/provider_service.h"
#include "core/providers/stream_url_builder.h"
#include "core/providers/streaming_provider.h"
#include "features/catalogue/data/catalogue_remote_datasource_impl.h"

namespace {

// A detail part: an object as it is, the first element of a list that starts with an object, else the
// whole answer.
QJsonObject partOf(const QJsonObject& body, QLatin1StringView key) {
    const QJsonValue v = body.value(key);
    if (v.isObject()) return v.toObject();
    // An empty list, or one starting with something other than an object, falls through to the
    // whole body, so "info": [] still lets fields at the top level be read.
    if (v.isArray() && !v.toArray().isEmpty() && v.toArray().first().isObject()) return v.toArray().first().toObject();
    return body;
}

// Unlike partOf, this accepts no substitute: a value of the wrong type ends the request with an
// error naming the key.
QJsonObject objectOrFail(const QJsonValue& v, QLatin1StringView key) {
    if (!v.isObject()) throw RecordTypeError(key, "an object", v);
    return v.toObject();
}

} // namespace

// Instantiates the base template's members for movies here, where the header with their
// definitions is included.
template class CatalogueRemoteDatasource<VodCatalogueKind>;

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
        // Both keys must be present for the answer to count as split; with only one of them, the
        // whole map serves as both parts.
        if (map.contains(QLatin1StringView("info")) && map.contains(QLatin1StringView("movie_data"))) {
            info = objectOrFail(map.value(QLatin1StringView("info")), QLatin1StringView("info"));
            movie = objectOrFail(map.value(QLatin1StringView("movie_data")), QLatin1StringView("movie_data"));
        } else {
            info = map;
            movie = map;
        }
    }
    // The information has one reader for all profiles, but the movie's key names differ, so its
    // reader is chosen from the profile.
    co_return std::pair<VodInfoModel, VodItemModel>(VodInfoModel::fromJson(info),
                                                    VodCatalogueKind::readerFor(profile)(movie));
}

QCoro::Task<QString> VodRemoteDatasource::buildStreamUrl(qint64 streamId, QString extension) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    // The Xtream address needs only the profile and the arguments, so no provider client is
    // fetched.
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream)
        co_return StreamUrlBuilder::vod(profile.url, profile.username, profile.password, streamId, extension);
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    co_return provider->buildVodUrl(QString::number(streamId), extension);
}

QCoro::Task<std::optional<QString>> VodRemoteDatasource::buildBaseStreamUrl() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) != ProviderType::xtream) co_return std::nullopt;
    // The text ends without a slash; the caller adds "/", the stream id, "." and the extension.
    co_return profile.url + QStringLiteral("/movie/") + StreamUrlBuilder::encodeCredential(profile.username) +
        QLatin1Char('/') + StreamUrlBuilder::encodeCredential(profile.password);
}
