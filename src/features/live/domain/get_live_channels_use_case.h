/*
 * Forwards channel reads and refreshes to the shared repository and keeps no other state. A
 * refresh hands back no channels: what it stored is seen through the stream from call() or by
 * reading again.
 */
#pragma once

#include "features/live/domain/live_repository.h"

#include <memory>

class GetLiveChannelsUseCase {
public:
    explicit GetLiveChannelsUseCase(std::shared_ptr<LiveRepository> repository) : repository_(std::move(repository)) {}

    // No category is given, so the stream is asked for the channels of all of them.
    QCoro::Task<ChannelListStream> call() { return repository_->watchChannels(std::nullopt); }
    // `offset` counts channels, not pages: with 50 a page, the third page starts at 100.
    QCoro::Task<QList<Channel>> paginated(std::optional<QString> categoryId, int offset, QSet<QString> excluded = {}) {
        return repository_->getChannelsPaginated(std::move(categoryId), LiveRepository::kPageSize, offset,
                                                 std::move(excluded));
    }
    // The guide's reads: the categories that hold an allowed channel, and the first allowed channels.
    QCoro::Task<QStringList> categoryIdsWithChannels(QSet<QString> excluded) {
        return repository_->getChannelCategoryIds(std::move(excluded));
    }
    QCoro::Task<QList<Channel>> first(std::optional<QString> categoryId, int limit, QSet<QString> excluded) {
        return repository_->getFirstChannels(std::move(categoryId), limit, std::move(excluded));
    }
    QCoro::Task<> refresh(std::optional<QString> categoryId = std::nullopt) {
        return repository_->refreshChannels(std::move(categoryId));
    }
    // Null when the repository does not report progress.
    std::shared_ptr<RefreshProgress> progress() { return repository_->refreshProgress(); }

private:
    std::shared_ptr<LiveRepository> repository_;
};
