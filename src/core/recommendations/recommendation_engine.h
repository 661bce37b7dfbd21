#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"
#include "core/recommendations/recommendation_section.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class AppDatabase;
class StatsTracker;

// Builds the home screen's recommendation rows from the local catalogue alone: the provider's ratings of the
// stored movies and series, chosen from what the user prefers, watches and marks as favourite. Every query is
// bounded and runs in SQL; the excluded categories are dropped from each result after its limit, so a row can
// hold fewer titles than its query asked for.
//
// The excluded categories are a value of each call, handed to every builder of that call: the engine keeps
// nothing between calls, so two calls that overlap (two home screens loading) never see each other's set.
class RecommendationEngine {
public:
    RecommendationEngine(std::shared_ptr<AppDatabase> database, std::shared_ptr<StatsTracker> stats);
    virtual ~RecommendationEngine();

    // The non-empty rows, in this order: "Pour toi" (only with preferred categories), "Parce que vous avez vu",
    // "Top dans vos catégories", the series row, "Les mieux notés", "À découvrir". Each row is built after the
    // previous one ends. A failing database read or statistics read fails the whole call, except the
    // favourite and in-progress lists, which count as empty when they cannot be read.
    QCoro::Task<QList<RecommendationSection>> generateRecommendations(QSet<QString> excludedCategoryIds,
                                                                      QStringList preferredCategoryIds);

    // The best rated movies of the favourites' categories (without favourites: of the most watched channels'
    // categories), never a favourite itself.
    QCoro::Task<RecommendationSection> topInFavoriteCategories(QSet<QString> excluded);
    // "Séries recommandées" from the categories the user knows, or "Séries populaires" when there are none.
    QCoro::Task<RecommendationSection> recommendedSeries(QSet<QString> excluded);
    // Up to 10 of the best rated movies outside the categories the user knows, in a new random order each call.
    QCoro::Task<RecommendationSection> discoveries(QSet<QString> excluded);

protected:
    // The watched lists whose first result the builders take (a test turns one into a failing read).
    virtual QueryStream<QList<VodItemData>> favoriteMovies() const;
    virtual QueryStream<QList<SeriesItemData>> favoriteSeries() const;
    virtual QueryStream<QList<VodItemData>> continueWatching() const;

private:
    QCoro::Task<RecommendationSection> forYou(QSet<QString> excluded, QStringList preferred);
    QCoro::Task<RecommendationSection> becauseYouWatched(QSet<QString> excluded);
    QCoro::Task<RecommendationSection> topRatedOverall(QSet<QString> excluded);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<StatsTracker> stats_;
};
