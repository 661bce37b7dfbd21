/*
 * Hands the request for live categories straight to the shared repository, whose errors reach the
 * caller as thrown exceptions.
 */
#pragma once

#include "features/live/domain/live_repository.h"

#include <memory>

class GetLiveCategoriesUseCase {
public:
    explicit GetLiveCategoriesUseCase(std::shared_ptr<LiveRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<QList<Category>> call() { return repository_->getCategories(); }

private:
    std::shared_ptr<LiveRepository> repository_;
};
