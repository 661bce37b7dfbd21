/*
 * Gives the movie list its pages, its refresh and the refresh's progress, all from one shared
 * repository. It adds no state of its own.
 */
#pragma once

#include "features/vod/domain/vod_repository.h"

#include <memory>

class GetVodItemsUseCase {
public:
    explicit GetVodItemsUseCase(std::shared_ptr<VodRepository> repository) : repository_(std::move(repository)) {}

    /* The caller chooses only the offset; the page size is fixed to the repository's constant. */
    QCoro::Task<QList<VodItem>> paginated(std::optional<QString> categoryId, int offset, QSet<QString> excluded = {}) {
        return repository_->getVodItemsPaginated(std::move(categoryId), VodRepository::kPageSize, offset,
                                                 std::move(excluded));
    }
    QCoro::Task<> refresh(std::optional<QString> categoryId = std::nullopt) {
        return repository_->refreshVodItems(std::move(categoryId));
    }
    std::shared_ptr<RefreshProgress> progress() { return repository_->refreshProgress(); }

private:
    std::shared_ptr<VodRepository> repository_;
};
