/*
 * Passes a channel id to the shared repository to flip its favourite mark; the task does not
 * return the new state.
 */
#pragma once

#include "features/live/domain/live_repository.h"

#include <memory>

class ToggleFavoriteUseCase {
public:
    explicit ToggleFavoriteUseCase(std::shared_ptr<LiveRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<> call(QString channelId) { return repository_->toggleFavorite(std::move(channelId)); }

private:
    std::shared_ptr<LiveRepository> repository_;
};
