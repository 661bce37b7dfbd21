/*
 * Fetches one series with its episodes by handing the id to the shared repository; a failure
 * reaches the caller that awaits it.
 */
#pragma once

#include "features/series/domain/series_repository.h"

#include <memory>

class GetSeriesDetailUseCase {
public:
    explicit GetSeriesDetailUseCase(std::shared_ptr<SeriesRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<std::pair<Series, EpisodeMap>> call(QString id) { return repository_->getSeriesDetail(std::move(id)); }

private:
    std::shared_ptr<SeriesRepository> repository_;
};
