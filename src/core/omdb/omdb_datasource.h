#pragma once

#include "core/omdb/omdb_ratings.h"

#include <QHash>
#include <QString>

#include <memory>

class HttpClient;

// The OMDb client. Nothing asks OMDb yet: it holds the shared HTTP client and an empty cache from title to
// ratings, and has no operation.
class OmdbDatasource {
public:
    explicit OmdbDatasource(std::shared_ptr<HttpClient> http) : http_(std::move(http)) {}

    const QHash<QString, OmdbRatings>& cache() const { return cache_; }

private:
    std::shared_ptr<HttpClient> http_;
    QHash<QString, OmdbRatings> cache_;
};
