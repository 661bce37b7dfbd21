#pragma once

#include "core/catalogue/category_model.h"
#include "core/catalogue/xtream_catalogue.h"
#include "features/series/data/episode_model.h"
#include "features/series/data/series_model.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ActiveProfileProvider;
class HttpClient;
class ProviderService;

// Asks the active profile's provider for its series, as VodRemoteDatasource does for movies.
class SeriesRemoteDatasource {
public:
    // Makes an episode's playable address from its id and extension, with what was read once.
    using EpisodeUrlBuilder = std::function<QString(const QString& episodeId, const QString& extension)>;

    SeriesRemoteDatasource(std::shared_ptr<HttpClient> http, std::shared_ptr<ActiveProfileProvider> profiles,
                           std::shared_ptr<ProviderService> providers);

    QCoro::Task<QList<CategoryModel>> getCategories();
    QCoro::Task<QList<SeriesModel>> getSeries(std::optional<QString> categoryId);
    // An Xtream Codes profile's "get_series" answer as it came, with its stamp; nothing for the other kinds
    // (getSeries reads theirs); `progress`, when given, follows its bytes. readXtreamList reads it on a pool
    // thread.
    QCoro::Task<std::optional<xtream_catalogue::FreshList>>
    xtreamList(std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress = nullptr);
    static QCoro::Task<QList<SeriesModel>> readXtreamList(QByteArray body);
    // The stamp of the records another kind's client gave for that category (see recordsStamp).
    QCoro::Task<catalogue_digest::Stamp> recordsStamp(std::optional<QString> categoryId, QList<SeriesModel> models);
    // The series and its seasons in the answer's order. Throws ServerException "Données série vides" when
    // an Xtream answer is not an object; a season that is not a list or an episode that is not an object
    // fails the whole detail.
    QCoro::Task<std::pair<SeriesModel, QList<SeasonModels>>> getSeriesDetail(QString seriesId);
    QCoro::Task<QString> buildEpisodeUrl(QString episodeId, QString extension);
    // A builder for all the episodes of one detail: the profile (and its password) is read once.
    QCoro::Task<EpisodeUrlBuilder> episodeUrlBuilder();

private:
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<ProviderService> providers_;
};
