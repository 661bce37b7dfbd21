#pragma once

#include <QString>

#include <optional>
#include <variant>

// What the series catalogue screen and its cards send to the series list controller.
struct SeriesStarted {};
struct SeriesRefreshed {};
// The category chosen; none for all.
struct SeriesCategorySelected {
    std::optional<QString> categoryId;
};
struct SeriesLoadMore {};
// New search text; an empty text ends the search.
struct SeriesSearched {
    QString query;
};
struct SeriesFavoriteToggled {
    QString seriesId;
};

using SeriesEvent = std::variant<SeriesStarted, SeriesRefreshed, SeriesCategorySelected, SeriesLoadMore, SeriesSearched,
                                 SeriesFavoriteToggled>;
