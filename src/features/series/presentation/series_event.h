#pragma once

#include <QString>

#include <optional>

// New search text of the series catalogue; an empty text ends the search.
struct SeriesSearched {
    QString query;
    bool operator==(const SeriesSearched&) const = default;
};

// The category chosen in the series catalogue; none for all.
struct SeriesCategorySelected {
    std::optional<QString> categoryId;
    bool operator==(const SeriesCategorySelected&) const = default;
};
