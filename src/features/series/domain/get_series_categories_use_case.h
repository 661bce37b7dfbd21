/*
 * Passes the request for the series categories straight to the shared repository, adding no
 * caching or error handling of its own.
 */
#pragma once

#include "features/series/domain/series_repository.h"

#include <memory>

class GetSeriesCategoriesUseCase {
public:
    explicit GetSeriesCategoriesUseCase(std::shared_ptr<SeriesRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<QList<Category>> call() { return repository_->getCategories(); }

private:
    std::shared_ptr<SeriesRepository> repository_;
};
