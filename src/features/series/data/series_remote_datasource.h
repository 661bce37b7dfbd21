#pragma once

#include "features/catalogue/data/catalogue_remote_datasource.h"
#include "features/series/data/episode_model.h"
#include "features/series/data/series_catalogue_kind.h"
#include "features/series/data/series_model.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Asks the active profile's provider for its series (see CatalogueRemoteDatasource).
class SeriesRemoteDatasource : public CatalogueRemoteDatasource<SeriesCatalogueKind> {
public:
    // Makes an episode's playable address from its id and extension, with what was read once.
    using EpisodeUrlBuilder = std::function<QString(const QString& episodeId, const QString& extension)>;

    using CatalogueRemoteDatasource::CatalogueRemoteDatasource;

    QCoro::Task<QList<SeriesModel>> getSeries(std::optional<QString> categoryId) {
        return getItems(std::move(categoryId));
    }
    // The series and its seasons in the answer's order. Throws ServerException "Données série vides" when
    // an Xtream answer is not an object; a season that is not a list or an episode that is not an object
    // fails the whole detail.
    QCoro::Task<std::pair<SeriesModel, QList<SeasonModels>>> getSeriesDetail(QString seriesId);
    QCoro::Task<QString> buildEpisodeUrl(QString episodeId, QString extension);
    // A builder for all the episodes of one detail: the profile (and its password) is read once.
    QCoro::Task<EpisodeUrlBuilder> episodeUrlBuilder();
};
