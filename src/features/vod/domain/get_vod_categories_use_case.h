/*
 * Passes a request for the movie categories to the shared repository and returns its task as it
 * is.
 */
#pragma once

#include "features/vod/domain/vod_repository.h"

#include <memory>

class GetVodCategoriesUseCase {
public:
    explicit GetVodCategoriesUseCase(std::shared_ptr<VodRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<QList<Category>> call() { return repository_->getCategories(); }

private:
    std::shared_ptr<VodRepository> repository_;
};
