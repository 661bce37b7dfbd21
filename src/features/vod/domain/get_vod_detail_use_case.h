/*
 * Passes a movie's id to the shared repository, which assembles the detail; errors reach the
 * caller through the returned task.
 */
#pragma once

#include "features/vod/domain/vod_repository.h"

#include <memory>

class GetVodDetailUseCase {
public:
    explicit GetVodDetailUseCase(std::shared_ptr<VodRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VodItem> call(QString id) { return repository_->getVodDetail(std::move(id)); }

private:
    std::shared_ptr<VodRepository> repository_;
};
