/*
 * Stands in for the live repository with lists held in memory, so tests choose the data, the
 * delays and the failures. The list and search calls and the refresh note themselves first, then
 * wait on the shared clock if a delay is set, then throw the error set for them or answer. Tests
 * change the public fields between calls and read `calls` and the recorded exclusions afterwards.
 */
#pragma once

#include "core/catalogue/refresh_progress.h"
#include "features/live/domain/live_repository.h"
#include "platform/clock.h"

#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>

// A live catalogue in memory. Every call is written to `calls`; the waits are on the given (fake) clock,
// so a test decides when a page, a refresh or a search comes back.
class FakeLiveRepository final : public LiveRepository {
public:
    explicit FakeLiveRepository(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    QList<Category> categories;
    QList<Channel> channels;
    // Replaces `channels` when a refresh ends (none: unchanged).
    std::optional<QList<Channel>> afterRefresh;
    // A null pointer means the call succeeds. An error stays set until the test clears it, so it
    // fails each later call too.
    std::exception_ptr categoriesError, pageError, refreshError, searchError;
    // At zero the call does not suspend on the clock at all; above zero it returns only after the
    // test has advanced that far.
    std::chrono::milliseconds categoriesDelay{0}, firstPageDelay{0}, morePageDelay{0}, refreshDelay{0}, searchDelay{0};

    // Entries read like "page:a@50", "page:all@0", "refresh:all" or "search:tf1", in the order the
    // calls were made.
    QStringList calls;
    // One set per call, in call order, including calls that later fail.
    QList<QSet<QString>> pageExclusions, searchExclusions;
    // What a test reports as the refresh's progress.
    std::shared_ptr<RefreshProgress> progress = std::make_shared<RefreshProgress>();

    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress; }

    QCoro::Task<QList<Category>> getCategories() override {
        calls << QStringLiteral("categories");
        // Taken when asked, as a provider answers for the profile that was active then.
        QList<Category> answer = categories;
        if (categoriesDelay.count() > 0) co_await clock_->delay(categoriesDelay);
        if (categoriesError) std::rethrow_exception(categoriesError);
        co_return answer;
    }

    // The arguments are taken by value because the coroutine may suspend: references to the
    // caller's temporaries could dangle by the time it resumes.
    QCoro::Task<QList<Channel>> getChannelsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                     QSet<QString> excluded) override {
        calls << QStringLiteral("page:%1@%2").arg(categoryId.value_or(QStringLiteral("all"))).arg(offset);
        pageExclusions << excluded;
        const auto wait = offset == 0 ? firstPageDelay : morePageDelay;
        if (wait.count() > 0) co_await clock_->delay(wait);
        if (pageError) std::rethrow_exception(pageError);
        // Unlike the categories, the channels are read after the wait, so a list changed in the
        // meantime is the one answered.
        QList<Channel> matching;
        for (const Channel& c : channels)
            if ((!categoryId || c.categoryId == *categoryId) && !excluded.contains(c.categoryId)) matching << c;
        // The offset counts matching channels, not all of them: with three matches, offset 2 gives
        // the last one and offset 3 an empty list. A limit above kPageSize is cut down to it.
        co_return matching.mid(offset, std::min(limit, kPageSize));
    }

    // The category is only recorded; a successful refresh replaces the whole list whichever one is
    // given. An error is thrown before that and leaves the channels as they were.
    QCoro::Task<> refreshChannels(std::optional<QString> categoryId) override {
        calls << QStringLiteral("refresh:%1").arg(categoryId.value_or(QStringLiteral("all")));
        if (refreshDelay.count() > 0) co_await clock_->delay(refreshDelay);
        if (refreshError) std::rethrow_exception(refreshError);
        if (afterRefresh) channels = *afterRefresh;
    }

    QCoro::Task<ChannelListStream> watchChannels(std::optional<QString>) override { co_return ChannelListStream{}; }

    QCoro::Task<QList<Channel>> searchChannels(QString query, QSet<QString> excluded) override {
        calls << QStringLiteral("search:") + query;
        searchExclusions << excluded;
        if (searchDelay.count() > 0) co_await clock_->delay(searchDelay);
        if (searchError) std::rethrow_exception(searchError);
        // As the database: the exclusion first, then the first kSearchLimit in list order.
        QList<Channel> found;
        for (const Channel& c : channels) {
            // Tested before each append, so the result never exceeds kSearchLimit.
            if (found.size() == kSearchLimit) break;
            if (c.name.contains(query, Qt::CaseInsensitive) && !excluded.contains(c.categoryId)) found << c;
        }
        co_return found;
    }

    // Flips the flag, so a second call for the same id undoes the first. An unknown id is recorded
    // but changes nothing.
    QCoro::Task<> toggleFavorite(QString channelId) override {
        calls << QStringLiteral("favorite:") + channelId;
        for (Channel& c : channels)
            if (c.id == channelId) c.isFavorite = !c.isFavorite;
        // Makes the function a coroutine: with no co_return or co_await in it, it would have to
        // return a task itself.
        co_return;
    }

    // Neither this lookup nor the name's is written to `calls`, so they do not disturb the counts;
    // an unknown id gives nullopt.
    QCoro::Task<std::optional<QString>> getChannelCategoryId(QString channelId) override {
        for (const Channel& c : channels)
            if (c.id == channelId) co_return std::optional<QString>(c.categoryId);
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<QString>> getChannelName(QString channelId) override {
        for (const Channel& c : channels)
            if (c.id == channelId) co_return std::optional<QString>(c.name);
        co_return std::nullopt;
    }

    // Matches by prefix, so "page:" counts the pages of every category, and "favorite:a1" would
    // also count a channel a10.
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& c : calls) n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    std::shared_ptr<Clock> clock_;
};
