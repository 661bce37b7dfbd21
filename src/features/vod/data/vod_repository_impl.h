#pragma once

#include "features/catalogue/data/catalogue_repository_base.h"
#include "features/vod/data/vod_catalogue_kind.h"

#include <memory>

// The movie catalogue (see CatalogueRepositoryBase).
class VodRepositoryImpl final : public CatalogueRepositoryBase<VodCatalogueKind> {
public:
    // The most movies one answer may bring: ten times the largest real panels (about 150,000 movies).
    static constexpr qsizetype kMaxMovieEntries = 1'500'000;

    VodRepositoryImpl(std::shared_ptr<VodRemoteDatasource> remote, std::shared_ptr<VodLocalDatasource> local,
                      std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                     QSet<QString> excluded = {}) override;
    // Writes in chunks of kWriteChunk rows, one after the other; a stored movie keeps its favourite flag, position,
    // plot, year and duration. Addresses are stored with "{cred}" in place of the credentials. A refresh that
    // a running one serves waits for it (see JoinedRefreshes).
    QCoro::Task<> refreshVodItems(std::optional<QString> categoryId) override;
    // The provider's movie with its information, the stored flag and position; its details are written
    // back to the row of `id`. Its address carries the credentials and is never stored.
    QCoro::Task<VodItem> getVodDetail(QString id) override;
    QCoro::Task<std::optional<qint64>> getLastPosition(QString id) override;
    QCoro::Task<> clearLastPositions() override;

private:
    QCoro::Task<> refreshNow(std::optional<QString> categoryId);
};
