/*
 * Repositories held in memory give a movie or series page one title with no storage or network
 * behind it. Lists and searches come back empty and writes do nothing, so the detail calls alone
 * carry data. A test fills the public fields before the page loads; each detail call copies them
 * as they stand, so a later change shows only on the next load.
 */
#pragma once

#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QVariant>

#include <memory>

#include <QCoro/QCoroFuture>

// The movie and series pages' stand-ins: a repository holding one title, an answer the test releases
// when it chooses, and the record of what a page pushed.

class OneMovie final : public VodRepository {
public:
    QCoro::Task<QList<Category>> getCategories() override { co_return QList<Category>(); }
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return QList<VodItem>();
    }
    QCoro::Task<> refreshVodItems(std::optional<QString>) override { co_return; }
    // The id is ignored: any id gets the same movie.
    QCoro::Task<VodItem> getVodDetail(QString) override { co_return movie; }
    QCoro::Task<QList<VodItem>> search(QString, QSet<QString>) override { co_return QList<VodItem>(); }
    QCoro::Task<> toggleFavorite(QString) override { co_return; }
    // No position here: the one the page asks about travels inside the movie, in `lastPosition`.
    QCoro::Task<std::optional<qint64>> getLastPosition(QString) override { co_return std::nullopt; }
    QCoro::Task<> clearLastPositions() override { co_return; }

    // "vod1", 6000 s long, stopped at 5100 s: exactly 85 %, where the page asks before playing.
    static std::shared_ptr<OneMovie> stoppedAt85Percent(const QString& name) {
        auto repository = std::make_shared<OneMovie>();
        repository->movie.id = "vod1";
        repository->movie.name = name;
        repository->movie.streamUrl = "http://127.0.0.1:9/movie/{cred}/vod1.mkv";
        repository->movie.durationSecs = 6000;
        repository->movie.lastPosition = 5100;
        return repository;
    }

    VodItem movie;
};

class OneSeries final : public SeriesRepository {
public:
    QCoro::Task<QList<Category>> getCategories() override { co_return QList<Category>(); }
    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return QList<Series>();
    }
    QCoro::Task<> refreshSeries(std::optional<QString>) override { co_return; }
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString) override {
        co_return std::pair{series, seasons};
    }
    QCoro::Task<QList<Series>> search(QString, QSet<QString>) override { co_return QList<Series>(); }
    QCoro::Task<> toggleFavorite(QString) override { co_return; }
    QCoro::Task<> markWatched(QString) override { co_return; }

    // Seasons in the given order, each with `count` episodes "T1".."Tn" of 2699 s, ids "<season>-<n>".
    void fill(std::initializer_list<qint64> numbers, int count) {
        // A second call replaces the seasons instead of adding to them. The order given is kept,
        // so {10, 2, 1} puts season 2 at index 1, with its third episode "2-3" at index 2.
        seasons.clear();
        for (qint64 season : numbers) {
            SeasonEpisodes entry{season, {}};
            for (int n = 1; n <= count; ++n) {
                Episode e;
                e.id = QString("%1-%2").arg(season).arg(n);
                e.title = QString("T%1").arg(n);
                e.season = season;
                e.episodeNum = n;
                e.durationSecs = 2699;
                entry.episodes.append(e);
            }
            seasons.append(entry);
        }
    }

    Series series;
    EpisodeMap seasons;
};

template <typename T>
struct Pending {
    // Started before the future is handed out, so a waiter sees a running operation and suspends
    // until the answer.
    Pending() {
        promise.start();
        future = promise.future();
    }
    // Works once: after finish() a further result is ignored. A waiter on the future's end resumes
    // only because of finish(), not on the result alone.
    void answer(T value) {
        promise.addResult(std::move(value));
        promise.finish();
    }
    QPromise<T> promise;
    QFuture<T> future;
};

struct Pushed {
    QString location;
    QVariant extra;
};

// Several passes let work queued by one pass run in the next. It does not wait for timers that are
// not yet due.
inline void drain() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}
