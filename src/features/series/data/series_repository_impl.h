#pragma once

#include "features/series/domain/series_repository.h"

#include <memory>

class AppDatabase;
class DemoCheck;
class PreferencesStore;
class SeriesLocalDatasource;
class SeriesRemoteDatasource;

// The series catalogue: the demo's built-in list for the demo profile, else the provider for refreshes and
// details and the database for pages and searches. Nothing is caught here.
class SeriesRepositoryImpl final : public SeriesRepository {
public:
    static constexpr int kWriteChunk = 2000;

    SeriesRepositoryImpl(std::shared_ptr<SeriesRemoteDatasource> remote, std::shared_ptr<SeriesLocalDatasource> local,
                         std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<Category>> getCategories() override;
    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                  QSet<QString> excluded = {}) override;
    // Writes in chunks of kWriteChunk rows; a stored series keeps its favourite flag and last-watched time.
    QCoro::Task<> refreshSeries(std::optional<QString> categoryId) override;
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress_; }
    // The series (not a favourite) with its seasons in the provider's order; every episode address is made
    // from one read of the active profile. Nothing is written.
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString id) override;
    QCoro::Task<QList<Series>> search(QString query, QSet<QString> excluded = {}) override;
    QCoro::Task<> toggleFavorite(QString id) override;
    QCoro::Task<> markWatched(QString id) override;

    // The most series one answer may bring: ten times the largest real panels (about 30,000 series). An
    // answer past it is refused before anything is written.
    static constexpr qsizetype kMaxSeriesEntries = 300'000;
    // Tests lower it to show the refusal on a small answer.
    void setEntryCeiling(qsizetype ceiling) { entryCeiling_ = ceiling; }

private:
    std::shared_ptr<SeriesRemoteDatasource> remote_;
    std::shared_ptr<SeriesLocalDatasource> local_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<DemoCheck> demo_;
    qsizetype entryCeiling_ = kMaxSeriesEntries;
    std::shared_ptr<RefreshProgress> progress_;
};
