#pragma once

#include <QString>

#include <optional>
#include <variant>

// What the movie catalogue screen and its cards send to the movie list controller.
struct VodStarted {};
struct VodRefreshed {};
// The category chosen; none for all.
struct VodCategorySelected {
    std::optional<QString> categoryId;
};
struct VodLoadMore {};
// New search text; an empty text ends the search.
struct VodSearched {
    QString query;
};
struct VodFavoriteToggled {
    QString vodId;
};

using VodEvent =
    std::variant<VodStarted, VodRefreshed, VodCategorySelected, VodLoadMore, VodSearched, VodFavoriteToggled>;
