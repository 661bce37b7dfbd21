/*
 * Lets search tests run against movie and series lists held in memory. A shared template does the
 * searching, recording, waiting and failing, and two final classes forward their interface's
 * search to it; their other methods return empty results or do nothing, except the detail lookups,
 * which throw. A test sets the items, the delay or the error before sending a query and reads the
 * recorded calls afterwards.
 */
#pragma once

#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"

#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>

// Movies and series in memory, searched by name ignoring case; each search is written to `calls` and may
// wait on the given (fake) clock or throw. Only search is used by the search controller.
template <class Base, class Item>
class FakeSearchable : public Base {
public:
    explicit FakeSearchable(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    QList<Item> items;
    // Null means no failure. Once set, it is thrown by each search until the test clears it.
    std::exception_ptr searchError;
    // Zero skips the wait entirely, so a search then finishes without the clock being advanced.
    std::chrono::milliseconds searchDelay{0};
    QStringList calls;
    // One entry per search, at the same position as its query in calls.
    QList<QSet<QString>> exclusions;

    // Takes its arguments by value because the coroutine may be suspended while the caller's own
    // go away. Recording comes before the wait, so a search that is overtaken later still appears
    // in calls.
    QCoro::Task<QList<Item>> searchItems(QString query, QSet<QString> excluded) {
        calls << query;
        exclusions << excluded;
        if (searchDelay.count() > 0) co_await clock_->delay(searchDelay);
        if (searchError) std::rethrow_exception(searchError);
        QList<Item> found;
        // Exclusions are left to the caller here, so a test sees the controller drop them itself.
        for (const Item& i : items)
            if (i.name.contains(query, Qt::CaseInsensitive)) found << i;
        co_return found;
    }
    QCoro::Task<QList<Category>> getCategories() override { co_return QList<Category>{}; }
    QCoro::Task<> toggleFavorite(QString) override { co_return; }

private:
    std::shared_ptr<Clock> clock_;
};

class FakeVodRepository final : public FakeSearchable<VodRepository, VodItem> {
public:
    using FakeSearchable::FakeSearchable;
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return QList<VodItem>{};
    }
    QCoro::Task<> refreshVodItems(std::optional<QString>) override { co_return; }
    // Not a coroutine, so this throws at the call itself and not when the task is awaited.
    QCoro::Task<VodItem> getVodDetail(QString) override { throw std::runtime_error("not used"); }
    QCoro::Task<QList<VodItem>> search(QString query, QSet<QString> excluded) override {
        return searchItems(std::move(query), std::move(excluded));
    }
    QCoro::Task<std::optional<qint64>> getLastPosition(QString) override { co_return std::nullopt; }
    QCoro::Task<> clearLastPositions() override { co_return; }
};

class FakeSeriesRepository final : public FakeSearchable<SeriesRepository, Series> {
public:
    using FakeSearchable::FakeSearchable;
    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return QList<Series>{};
    }
    QCoro::Task<> refreshSeries(std::optional<QString>) override { co_return; }
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString) override {
        throw std::runtime_error("not used");
    }
    QCoro::Task<QList<Series>> search(QString query, QSet<QString> excluded) override {
        return searchItems(std::move(query), std::move(excluded));
    }
    QCoro::Task<> markWatched(QString) override { co_return; }
};
