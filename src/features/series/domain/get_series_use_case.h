/*
 * Gives the series list its pages, its refresh and that refresh's progress, all from one shared
 * repository.
 */
#pragma once

#include "features/series/domain/series_repository.h"

#include <memory>

class GetSeriesUseCase {
public:
    explicit GetSeriesUseCase(std::shared_ptr<SeriesRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<QList<Series>> paginated(std::optional<QString> categoryId, int offset, QSet<QString> excluded = {}) {
        /* The page size is fixed, but `offset` goes through unscaled: for the third page the
           caller passes 100, not 2. */
        return repository_->getSeriesPaginated(std::move(categoryId), SeriesRepository::kPageSize, offset,
                                               std::move(excluded));
    }
    QCoro::Task<> refresh(std::optional<QString> categoryId = std::nullopt) {
        return repository_->refreshSeries(std::move(categoryId));
    }
    /* Null when the repository keeps the interface's default. */
    std::shared_ptr<RefreshProgress> progress() { return repository_->refreshProgress(); }

private:
    std::shared_ptr<SeriesRepository> repository_;
};
