/*
 * Plays a whole movie or series catalogue from a list in memory, with the delays and errors a test
 * sets beforehand. The two repositories at the end only forward their calls to the shared
 * template, which does the work. The paged, refresh and search calls go through the same steps:
 * log the call, wait on the clock, throw the error if one is set, then read or change `items`.
 * Since the data is touched last, a page that was waiting sees what a refresh or a favorite
 * changed meanwhile.
 */
#pragma once

#include "core/catalogue/refresh_progress.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>

// A movie or series catalogue in memory, ordered by name as the database is. Every call is written to
// `calls`; waits are on the given (fake) clock, so a test decides when a page, a refresh or a search ends.
template <class Item>
class FakeCatalogue {
public:
    // The clock is used only for delays above zero; with all of them at zero, calls never wait on
    // it.
    explicit FakeCatalogue(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    QList<Category> categories;
    QList<Item> items;
    // Replaces `items` when a refresh ends (none: unchanged).
    std::optional<QList<Item>> afterRefresh;
    // Null means success. An error stays set until the test clears it, so a retry fails again
    // before that.
    std::exception_ptr categoriesError, firstPageError, morePageError, refreshError, searchError;
    std::chrono::milliseconds firstPageDelay{0}, morePageDelay{0}, refreshDelay{0}, searchDelay{0};

    // Entries look like "page:all@0", "page:7@50", "refresh:all", "search:abc" or "favorite:id",
    // in call order.
    QStringList calls;
    // One entry per page or search call, an empty set included, so the index matches the order of
    // those calls.
    QList<QSet<QString>> pageExclusions, searchExclusions;
    // What a refresh tells; the test moves it.
    std::shared_ptr<RefreshProgress> progress = std::make_shared<RefreshProgress>();

    // Matches by prefix: "page:" counts all pages, while "page:1" also counts category 12. End the
    // category with "@" to tell them apart.
    int count(const QString& prefix) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const QString& c) { return c.startsWith(prefix); }));
    }

protected:
    QCoro::Task<QList<Category>> categoriesCall() {
        // Logged before the error, so a failed call counts too. The exception is kept in the task
        // and reaches the caller when it awaits.
        calls << QStringLiteral("categories");
        if (categoriesError) std::rethrow_exception(categoriesError);
        co_return QList<Category>(categories);
    }
    QCoro::Task<QList<Item>> page(std::optional<QString> categoryId, int offset, QSet<QString> excluded) {
        calls << QStringLiteral("page:%1@%2").arg(categoryId.value_or(QStringLiteral("all"))).arg(offset);
        pageExclusions << excluded;
        // Offset 0 takes the first page's delay and error, any other offset those of the following
        // pages, so a test can fail the scrolling alone.
        const auto wait = offset == 0 ? firstPageDelay : morePageDelay;
        if (wait.count() > 0) co_await clock_->delay(wait);
        if (offset == 0 && firstPageError) std::rethrow_exception(firstPageError);
        if (offset > 0 && morePageError) std::rethrow_exception(morePageError);
        // Pages hold 50 items whatever the caller asked for: of 120 matches, offset 100 gives the
        // last 20 and offset 120 an empty list.
        co_return matching(categoryId, excluded).mid(offset, 50);
    }
    QCoro::Task<> refresh(std::optional<QString> categoryId) {
        calls << QStringLiteral("refresh:%1").arg(categoryId.value_or(QStringLiteral("all")));
        if (refreshDelay.count() > 0) co_await clock_->delay(refreshDelay);
        if (refreshError) std::rethrow_exception(refreshError);
        // Reached only without an error, so a failed refresh leaves `items` alone. The whole list
        // is replaced even when one category was named, and favorites toggled before are lost.
        if (afterRefresh) items = *afterRefresh;
    }
    QCoro::Task<QList<Item>> searchCall(QString query, QSet<QString> excluded) {
        calls << QStringLiteral("search:") + query;
        searchExclusions << excluded;
        if (searchDelay.count() > 0) co_await clock_->delay(searchDelay);
        if (searchError) std::rethrow_exception(searchError);
        QList<Item> found;
        // Looks through all categories but the excluded ones, without paging. An empty query
        // matches every name.
        for (const Item& i : matching(std::nullopt, excluded))
            if (i.name.contains(query, Qt::CaseInsensitive)) found << i;
        co_return found;
    }
    QCoro::Task<> toggle(QString id) {
        calls << QStringLiteral("favorite:") + id;
        // An unknown id changes nothing, but the call is still logged.
        for (Item& i : items)
            if (i.id == id) i.isFavorite = !i.isFavorite;
        co_return;
    }

private:
    // Exclusion wins: a category both requested and excluded gives an empty list.
    QList<Item> matching(const std::optional<QString>& categoryId, const QSet<QString>& excluded) const {
        QList<Item> out;
        for (const Item& i : items)
            if ((!categoryId || i.categoryId == *categoryId) && !excluded.contains(i.categoryId)) out << i;
        // Stable, so equal names keep their order in `items` and successive pages neither repeat
        // nor skip one. Case counts: "Zoo" comes before "apple".
        std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
        return out;
    }

    std::shared_ptr<Clock> clock_;
};

class FakeVodRepository final : public VodRepository, public FakeCatalogue<VodItem> {
public:
    using FakeCatalogue::FakeCatalogue;
    QCoro::Task<QList<Category>> getCategories() override { return categoriesCall(); }
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString> categoryId, int, int offset,
                                                     QSet<QString> excluded) override {
        return page(std::move(categoryId), offset, std::move(excluded));
    }
    QCoro::Task<> refreshVodItems(std::optional<QString> categoryId) override { return refresh(std::move(categoryId)); }
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress; }
    // Not a coroutine: it throws at the call itself, before there is a task to await.
    QCoro::Task<VodItem> getVodDetail(QString) override { throw std::logic_error("not used"); }
    QCoro::Task<QList<VodItem>> search(QString query, QSet<QString> excluded) override {
        return searchCall(std::move(query), std::move(excluded));
    }
    QCoro::Task<> toggleFavorite(QString id) override { return toggle(std::move(id)); }
    QCoro::Task<std::optional<qint64>> getLastPosition(QString) override { co_return std::nullopt; }
    QCoro::Task<> clearLastPositions() override { co_return; }
};

class FakeSeriesRepository final : public SeriesRepository, public FakeCatalogue<Series> {
public:
    using FakeCatalogue::FakeCatalogue;
    QCoro::Task<QList<Category>> getCategories() override { return categoriesCall(); }
    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString> categoryId, int, int offset,
                                                  QSet<QString> excluded) override {
        return page(std::move(categoryId), offset, std::move(excluded));
    }
    QCoro::Task<> refreshSeries(std::optional<QString> categoryId) override { return refresh(std::move(categoryId)); }
    // The same object the test holds; a refresh does not move it by itself.
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress; }
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString) override { throw std::logic_error("not used"); }
    QCoro::Task<QList<Series>> search(QString query, QSet<QString> excluded) override {
        return searchCall(std::move(query), std::move(excluded));
    }
    QCoro::Task<> toggleFavorite(QString id) override { return toggle(std::move(id)); }
    // Leaves no entry in `calls`, unlike a favorite.
    QCoro::Task<> markWatched(QString) override { co_return; }
};
