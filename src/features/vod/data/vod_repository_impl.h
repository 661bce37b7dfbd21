#pragma once

#include "features/vod/domain/vod_repository.h"

#include <memory>

class AppDatabase;
class DemoCheck;
class PreferencesStore;
class VodLocalDatasource;
class VodRemoteDatasource;

// The movie catalogue: the demo's built-in list for the demo profile, else the provider for refreshes and
// details and the database for pages and searches. Nothing is caught here.
class VodRepositoryImpl final : public VodRepository {
public:
    static constexpr int kWriteChunk = 2000;

    VodRepositoryImpl(std::shared_ptr<VodRemoteDatasource> remote, std::shared_ptr<VodLocalDatasource> local,
                      std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<Category>> getCategories() override;
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                     QSet<QString> excluded = {}) override;
    // Writes in chunks of kWriteChunk rows, one after the other; a stored movie keeps its favourite flag, position,
    // plot, year and duration. Addresses are stored with "{cred}" in place of the credentials.
    QCoro::Task<> refreshVodItems(std::optional<QString> categoryId) override;
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress_; }
    // The provider's movie with its information, the stored flag and position; its details are written
    // back to the row of `id`. Its address carries the credentials and is never stored.
    QCoro::Task<VodItem> getVodDetail(QString id) override;
    QCoro::Task<QList<VodItem>> search(QString query, QSet<QString> excluded = {}) override;
    QCoro::Task<> toggleFavorite(QString id) override;
    QCoro::Task<std::optional<qint64>> getLastPosition(QString id) override;
    QCoro::Task<> clearLastPositions() override;

    // The most movies one answer may bring: ten times the largest real panels (about 150,000 movies). An
    // answer past it is refused before anything is written.
    static constexpr qsizetype kMaxMovieEntries = 1'500'000;
    // Tests lower it to show the refusal on a small answer.
    void setEntryCeiling(qsizetype ceiling) { entryCeiling_ = ceiling; }

private:
    std::shared_ptr<VodRemoteDatasource> remote_;
    std::shared_ptr<VodLocalDatasource> local_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<DemoCheck> demo_;
    qsizetype entryCeiling_ = kMaxMovieEntries;
    std::shared_ptr<RefreshProgress> progress_;
};
