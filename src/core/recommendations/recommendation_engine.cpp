/*
 * Puts together titled sections of films and series from the local database, based on favourites,
 * films in progress, preferred categories and the channels watched most. Most sections follow one
 * path: gather category ids, ask the database for the best rated titles in them, then drop rows
 * from excluded categories. generateRecommendations awaits the sections one after another and
 * keeps those with content, so their order is fixed. The sections share no results; each reads
 * afresh what it needs.
 */
#include "core/recommendations/recommendation_engine.h"

#include "core/catalogue/catalogue_rows.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/stats/stats_tracker.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kForYou = QStringLiteral("Pour toi");
// Stands alone on the empty section; otherwise the quoted name of the reference film follows.
const QString kBecauseYouWatched = QStringLiteral("Parce que vous avez vu");
const QString kTopInCategories = QStringLiteral("Top dans vos catégories");
const QString kRecommendedSeries = QStringLiteral("Séries recommandées");
const QString kPopularSeries = QStringLiteral("Séries populaires");
const QString kTopRated = QStringLiteral("Les mieux notés");
const QString kDiscoveries = QStringLiteral("À découvrir");

// The "..." comes on top, so a shortened name has 28 characters.
constexpr int kReferenceNameLength = 25;

// A heading without entries. Sections start from it, and one that stays empty is left out by
// generateRecommendations.
RecommendationSection empty(const QString& title, const QString& emoji) { return {title, emoji, {}, {}}; }

// The first list a watched read delivers; a read that fails counts as an empty list.
template <class Row>
QCoro::Task<QList<Row>> snapshot(QueryStream<QList<Row>> stream) {
    try {
        auto task = stream.first();
        co_return co_await std::move(task);
    } catch (...) {}
    // Reached only when the read threw.
    co_return QList<Row>{};
}

// Filters and converts in one step, keeping the order of the rows. As it runs on the query's
// result, a section can end up shorter than its limit: 15 rows with 6 in excluded categories leave
// 9.
QList<VodItem> outside(const QList<VodItemData>& rows, const QSet<QString>& excluded) {
    QList<VodItem> out;
    for (const VodItemData& row : rows)
        if (!excluded.contains(row.categoryId)) out.append(vodItemFromRow(row));
    return out;
}

QList<Series> outside(const QList<SeriesItemData>& rows, const QSet<QString>& excluded) {
    QList<Series> out;
    for (const SeriesItemData& row : rows)
        if (!excluded.contains(row.categoryId)) out.append(seriesFromRow(row));
    return out;
}

// Category ids in the order first met, each once (a stable query for the same lists).
template <class Rows>
void addCategories(QStringList& ids, const Rows& rows) {
    for (const auto& row : rows)
        if (!ids.contains(row.categoryId)) ids.append(row.categoryId);
}

// Gives the ids of titles the user already has, which go to the top rated queries along with the
// categories.
template <class Rows>
QStringList idsOf(const Rows& rows) {
    QStringList ids;
    for (const auto& row : rows) ids.append(row.id);
    return ids;
}

// The first 25 characters and "...": counted in code points, so a name is never cut inside one.
QString referenceName(const QString& name) {
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units but counts as
    // one here. A name of 25 is returned whole, one of 26 loses its last character to the "...".
    const QList<uint> points = name.toUcs4();
    if (points.size() <= kReferenceNameLength) return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kReferenceNameLength) +
           QStringLiteral("...");
}

} // namespace

RecommendationEngine::RecommendationEngine(std::shared_ptr<AppDatabase> database, std::shared_ptr<StatsTracker> stats)
    : database_(std::move(database)), stats_(std::move(stats)) {}

RecommendationEngine::~RecommendationEngine() = default;

QueryStream<QList<VodItemData>> RecommendationEngine::favoriteMovies() const {
    return database_->catalogue().watchFavoriteVodItems();
}

QueryStream<QList<SeriesItemData>> RecommendationEngine::favoriteSeries() const {
    return database_->catalogue().watchFavoriteSeriesItems();
}

QueryStream<QList<VodItemData>> RecommendationEngine::continueWatching() const {
    return database_->catalogue().watchContinueWatching();
}

// Each list has its own snapshot, so a failed read of one leaves the other intact.
QCoro::Task<RecommendationEngine::Favourites> RecommendationEngine::favourites() const {
    Favourites out;
    auto movies = snapshot(favoriteMovies());
    out.movies = co_await std::move(movies);
    auto series = snapshot(favoriteSeries());
    out.series = co_await std::move(series);
    co_return out;
}

QCoro::Task<QList<RecommendationSection>>
RecommendationEngine::generateRecommendations(QSet<QString> excludedCategoryIds, QStringList preferredCategoryIds) {
    QList<RecommendationSection> sections;
    // Holds `sections` by reference, which is sound because both live in this coroutine until it
    // returns.
    auto keep = [&sections](RecommendationSection section) {
        if (section.isNotEmpty()) sections.append(std::move(section));
    };
    // Without preferred categories the section is not even queried.
    if (!preferredCategoryIds.isEmpty()) {
        auto task = forYou(excludedCategoryIds, preferredCategoryIds);
        keep(co_await std::move(task));
    }
    {
        // The blocks end each task's life before the next section starts. An exception from a
        // section's query is not caught here, so it ends the whole run and no sections are
        // returned.
        auto task = becauseYouWatched(excludedCategoryIds);
        keep(co_await std::move(task));
    }
    {
        auto task = topInFavoriteCategories(excludedCategoryIds);
        keep(co_await std::move(task));
    }
    {
        auto task = recommendedSeries(excludedCategoryIds);
        keep(co_await std::move(task));
    }
    {
        auto task = topRatedOverall(excludedCategoryIds);
        keep(co_await std::move(task));
    }
    {
        auto task = discoveries(excludedCategoryIds);
        keep(co_await std::move(task));
    }
    co_return sections;
}

QCoro::Task<RecommendationSection> RecommendationEngine::forYou(QSet<QString> excluded, QStringList preferred) {
    QStringList categories;
    // Preferred ids 3, 5, 3 with 5 excluded leave just 3; the user's order is kept.
    for (const QString& id : preferred)
        if (!excluded.contains(id) && !categories.contains(id)) categories.append(id);
    RecommendationSection section = empty(kForYou, QStringLiteral("✨"));
    // With every preferred category excluded there is nothing to ask the database for.
    if (categories.isEmpty()) co_return section;
    auto movies = database_->catalogue().getTopRatedVodInCategories(categories, 12);
    section.movies = outside(co_await std::move(movies), excluded);
    auto series = database_->catalogue().getTopRatedSeriesInCategories(categories, 8);
    section.series = outside(co_await std::move(series), excluded);
    co_return section;
}

QCoro::Task<RecommendationSection> RecommendationEngine::becauseYouWatched(QSet<QString> excluded) {
    auto inProgressTask = snapshot(continueWatching());
    const QList<VodItemData> inProgress = co_await std::move(inProgressTask);
    if (inProgress.isEmpty()) co_return empty(kBecauseYouWatched, QStringLiteral("🎬"));

    QStringList categories;
    // Categories come from all films in progress, although the title names only the first one.
    addCategories(categories, inProgress);
    // The reference is the movie furthest along, not the one watched last: the list is by saved position.
    RecommendationSection section =
        empty(kBecauseYouWatched + QStringLiteral(" \"") + referenceName(inProgress.first().name) + QLatin1Char('"'),
              QStringLiteral("🎬"));
    auto movies = database_->catalogue().getTopRatedVodInCategories(categories, 15, idsOf(inProgress));
    section.movies = outside(co_await std::move(movies), excluded);
    co_return section;
}

QCoro::Task<RecommendationSection> RecommendationEngine::topInFavoriteCategories(QSet<QString> excluded) {
    auto favouritesTask = favourites();
    const Favourites favourite = co_await std::move(favouritesTask);

    RecommendationSection section = empty(kTopInCategories, QStringLiteral("⭐"));
    QStringList categories;
    // Favourite series add their categories too, even though this section shows only films.
    addCategories(categories, favourite.movies);
    addCategories(categories, favourite.series);
    if (categories.isEmpty()) {
        // Without favourites, the categories of the channels watched most stand in for them.
        auto topTask = stats_->getTopChannels(10);
        const auto top = co_await std::move(topTask);
        if (top.isEmpty()) co_return section;
        QStringList keys;
        // Only the channel key is needed; the rest of the entry is not used.
        for (const auto& entry : top) keys.append(entry.first);
        auto channelTask = database_->live().getCategoryIdsOfChannelKeys(keys);
        const QSet<QString> channelCategories = co_await std::move(channelTask);
        categories = QStringList(channelCategories.cbegin(), channelCategories.cend());
        // A QSet has no dependable order, so sorting makes the same categories give the same
        // query.
        categories.sort();
    }
    // Still possible after the fallback, when no category was found for the channels.
    if (categories.isEmpty()) co_return section;

    auto movies = database_->catalogue().getTopRatedVodInCategories(categories, 15, idsOf(favourite.movies));
    section.movies = outside(co_await std::move(movies), excluded);
    co_return section;
}

QCoro::Task<RecommendationSection> RecommendationEngine::recommendedSeries(QSet<QString> excluded) {
    auto favouritesTask = favourites();
    const Favourites favourite = co_await std::move(favouritesTask);
    auto inProgressTask = snapshot(continueWatching());
    const QList<VodItemData> inProgress = co_await std::move(inProgressTask);

    QStringList categories;
    addCategories(categories, favourite.movies);
    addCategories(categories, favourite.series);
    // Films in progress count for their categories only; the ids passed to the query below are
    // those of favourite series.
    addCategories(categories, inProgress);
    // A user with no favourites and nothing in progress gets the best rated series overall, under
    // a title that does not claim a personal choice.
    if (categories.isEmpty()) {
        RecommendationSection section = empty(kPopularSeries, QStringLiteral("📺"));
        auto series = database_->catalogue().getTopRatedSeries();
        section.series = outside(co_await std::move(series), excluded);
        co_return section;
    }
    RecommendationSection section = empty(kRecommendedSeries, QStringLiteral("📺"));
    auto series = database_->catalogue().getTopRatedSeriesInCategories(categories, 10, idsOf(favourite.series));
    section.series = outside(co_await std::move(series), excluded);
    co_return section;
}

QCoro::Task<RecommendationSection> RecommendationEngine::topRatedOverall(QSet<QString> excluded) {
    RecommendationSection section = empty(kTopRated, QStringLiteral("🏆"));
    // The 15 are taken before the excluded categories are dropped, so fewer may be shown.
    auto movies = database_->catalogue().getTopRatedVod(15);
    section.movies = outside(co_await std::move(movies), excluded);
    co_return section;
}

QCoro::Task<RecommendationSection> RecommendationEngine::discoveries(QSet<QString> excluded) {
    auto moviesTask = snapshot(favoriteMovies());
    const QList<VodItemData> favouriteMovies = co_await std::move(moviesTask);
    auto inProgressTask = snapshot(continueWatching());
    const QList<VodItemData> inProgress = co_await std::move(inProgressTask);

    // Categories the user already knows from favourite films and films in progress; favourite
    // series are not counted.
    QSet<QString> known;
    for (const auto& row : favouriteMovies) known.insert(row.categoryId);
    for (const auto& row : inProgress) known.insert(row.categoryId);

    // Far more rows are read than shown, because those in known or excluded categories fall away
    // below.
    auto topTask = database_->catalogue().getTopRatedVod(100);
    const QList<VodItemData> top = co_await std::move(topTask);
    QList<VodItemData> kept;
    for (const VodItemData& row : top) {
        if (known.contains(row.categoryId) || excluded.contains(row.categoryId)) continue;
        kept.append(row);
        // Rows are taken in the order the query gave them, so the pool is the first 12 that pass
        // the filter.
        if (kept.size() == 12) break;
    }
    RecommendationSection section = empty(kDiscoveries, QStringLiteral("🔮"));
    if (kept.isEmpty()) co_return section;
    // Not seeded with a fixed value: each call shows another order and, past 10, another choice.
    std::shuffle(kept.begin(), kept.end(), *QRandomGenerator::global());
    // first() must not be asked for more than the list holds: a pool of 12 shows 10 and leaves 2
    // out, a pool of 7 shows all 7.
    section.movies = vodItemsFromRows(kept.first(std::min<qsizetype>(10, kept.size())));
    co_return section;
}
