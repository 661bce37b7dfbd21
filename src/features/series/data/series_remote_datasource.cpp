#include "features/series/data/series_remote_datasource.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/providers/provider_service.h"
#include "core/providers/stream_url_builder.h"
#include "core/providers/streaming_provider.h"
#include "features/catalogue/data/catalogue_remote_datasource_impl.h"

#include <QHash>

namespace {

// The series part of a detail: "info" when an object, the first element of a list that starts with an
// object, else empty; with the requested id, and an empty name and category where none is given.
QJsonObject seriesPart(const QJsonObject& body, const QString& seriesId) {
    const QJsonValue v = body.value(QLatin1StringView("info"));
    QJsonObject part;
    if (v.isObject()) part = v.toObject();
    else if (v.isArray() && !v.toArray().isEmpty() && v.toArray().first().isObject())
        part = v.toArray().first().toObject();
    part.insert(QStringLiteral("series_id"), catalogue_value::parseInt(QJsonValue(seriesId)));
    for (const char* key : {"name", "category_id"}) {
        const QJsonValue value = part.value(QLatin1StringView(key));
        if (value.isNull() || value.isUndefined()) part.insert(QLatin1StringView(key), QString());
    }
    return part;
}

EpisodeModel episodeOf(const QJsonValue& v) {
    if (!v.isObject()) throw RecordTypeError(QLatin1StringView("episodes"), "an object", v);
    return EpisodeModel::fromJson(v.toObject());
}

// An episode's season for grouping a plain list: its "season" as text parsed, 1 when missing or not a number.
qint64 listSeason(const QJsonObject& episode) {
    const QJsonValue v = episode.value(QLatin1StringView("season"));
    if (v.isNull() || v.isUndefined()) return 1;
    const std::optional<qint64> n = catalogue_value::parseIntNullable(v);
    return n.value_or(1);
}

// `order`: the season keys as the answer's text lists them (a decoded object has them sorted).
QList<SeasonModels> seasonsOf(const QJsonValue& episodes, QStringList order) {
    QList<SeasonModels> out;
    if (episodes.isObject()) {
        const QJsonObject byKey = episodes.toObject();
        if (order.size() != byKey.size()) order = byKey.keys();
        for (const QString& key : order) {
            const QJsonValue list = byKey.value(key);
            if (!list.isArray()) throw RecordTypeError(QLatin1StringView("episodes"), "a list", list);
            SeasonModels season{catalogue_value::parseInt(QJsonValue(key)), {}};
            for (const QJsonValue& e : list.toArray()) season.episodes.append(episodeOf(e));
            out.append(std::move(season));
        }
    } else if (episodes.isArray()) {
        QHash<qint64, qsizetype> positionOf;
        for (const QJsonValue& e : episodes.toArray()) {
            const EpisodeModel model = episodeOf(e);
            const qint64 number = listSeason(e.toObject());
            auto at = positionOf.constFind(number);
            if (at == positionOf.cend()) {
                at = positionOf.insert(number, out.size());
                out.append(SeasonModels{number, {}});
            }
            out[*at].episodes.append(model);
        }
    }
    return out;
}

} // namespace

template class CatalogueRemoteDatasource<SeriesCatalogueKind>;

QCoro::Task<std::pair<SeriesModel, QList<SeasonModels>>> SeriesRemoteDatasource::getSeriesDetail(QString seriesId) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    QJsonObject body;
    QStringList seasonOrder;
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
        const HttpResponse response =
            co_await xtream_catalogue::get(http_, profile, QStringLiteral("get_series_info"),
                                           xtream_catalogue::idParam(QStringLiteral("series_id"), seriesId));
        const QJsonValue decoded = provider_request::decode(response);
        if (!decoded.isObject()) throw ServerException(QStringLiteral("Données série vides"));
        body = decoded.toObject();
        seasonOrder = memberKeysInOrder(QByteArrayView(response.body), QStringLiteral("episodes"));
    } else {
        const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
        body = co_await provider->getSeriesInfo(seriesId);
    }
    const QJsonObject part = seriesPart(body, seriesId);
    SeriesModel series = SeriesModel::fromJson(part);
    // A detail without a name keeps it empty, so the name stored with the list stays the one shown; the id in
    // its place is only for a tile that has nothing else.
    if (part.value(QLatin1StringView("name")).toString().trimmed().isEmpty()) series.name.clear();
    co_return std::pair<SeriesModel, QList<SeasonModels>>(
        std::move(series), seasonsOf(body.value(QLatin1StringView("episodes")), seasonOrder));
}

QCoro::Task<QString> SeriesRemoteDatasource::buildEpisodeUrl(QString episodeId, QString extension) {
    const EpisodeUrlBuilder build = co_await episodeUrlBuilder();
    co_return build(episodeId, extension);
}

QCoro::Task<SeriesRemoteDatasource::EpisodeUrlBuilder> SeriesRemoteDatasource::episodeUrlBuilder() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
        co_return EpisodeUrlBuilder([profile](const QString& id, const QString& extension) {
            return StreamUrlBuilder::episode(profile.url, profile.username, profile.password,
                                             catalogue_value::parseInt(QJsonValue(id)), extension);
        });
    }
    std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    co_return EpisodeUrlBuilder(
        [provider](const QString& id, const QString& extension) { return provider->buildSeriesUrl(id, extension); });
}
