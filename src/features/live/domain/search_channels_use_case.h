/*
 * Forwards a name search to the shared repository; `excluded` holds category ids, and its empty
 * default leaves no channel out.
 */
#pragma once

#include "features/live/domain/live_repository.h"

#include <memory>

class SearchChannelsUseCase {
public:
    explicit SearchChannelsUseCase(std::shared_ptr<LiveRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<QList<Channel>> call(QString query, QSet<QString> excluded = {}) {
        return repository_->searchChannels(std::move(query), std::move(excluded));
    }

private:
    std::shared_ptr<LiveRepository> repository_;
};
