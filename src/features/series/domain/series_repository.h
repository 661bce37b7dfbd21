#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class RefreshProgress;

// The series catalogue of the active provider profile (or the demo's), as VodRepository is for movies.
// A detail's seasons and episodes come from the provider each time and are never stored.
class SeriesRepository {
public:
    static constexpr int kPageSize = 50;

    virtual ~SeriesRepository() = default;

    virtual QCoro::Task<QList<Category>> getCategories() = 0;
    virtual QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                          QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> refreshSeries(std::optional<QString> categoryId) = 0;
    // What the running refresh has received and stored, for a screen with nothing stored yet; none when
    // the repository does not tell.
    virtual std::shared_ptr<RefreshProgress> refreshProgress() { return nullptr; }
    virtual QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString id) = 0;
    virtual QCoro::Task<QList<Series>> search(QString query, QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> toggleFavorite(QString id) = 0;
    // Sets the series' last-watched time; while the demo profile is active (its series have no rows) the demo
    // history keeps the mark instead.
    virtual QCoro::Task<> markWatched(QString id) = 0;
};
