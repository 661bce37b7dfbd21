#pragma once

#include "features/catalogue/data/catalogue_repository_base.h"
#include "features/series/data/series_catalogue_kind.h"

#include <memory>

// The series catalogue (see CatalogueRepositoryBase).
class SeriesRepositoryImpl final : public CatalogueRepositoryBase<SeriesCatalogueKind> {
public:
    // The most series one answer may bring: ten times the largest real panels (about 30,000 series).
    static constexpr qsizetype kMaxSeriesEntries = 300'000;

    SeriesRepositoryImpl(std::shared_ptr<SeriesRemoteDatasource> remote, std::shared_ptr<SeriesLocalDatasource> local,
                         std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                  QSet<QString> excluded = {}) override;
    // Writes in chunks of kWriteChunk rows; a stored series keeps its favourite flag and last-watched time. A
    // refresh that a running one serves waits for it (see JoinedRefreshes).
    QCoro::Task<> refreshSeries(std::optional<QString> categoryId) override;
    // The series (not a favourite) with its seasons in the provider's order; every episode address is made
    // from one read of the active profile. Nothing is written.
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString id) override;
    QCoro::Task<> markWatched(QString id) override;

private:
    QCoro::Task<> refreshNow(std::optional<QString> categoryId);
};
