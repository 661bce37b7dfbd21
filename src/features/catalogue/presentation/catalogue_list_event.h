#pragma once

#include <QString>

#include <optional>
#include <variant>

// What a catalogue screen and its cards send to its list controller; `Item` keeps the movie events apart
// from the series ones.
template <class Item>
struct CatalogueListEvents {
    struct Started {};
    struct Refreshed {};
    // The category chosen; none for all.
    struct CategorySelected {
        std::optional<QString> categoryId;
    };
    struct LoadMore {};
    // New search text; an empty text ends the search.
    struct Searched {
        QString query;
    };
    struct FavoriteToggled {
        QString id;
    };
    using Event = std::variant<Started, Refreshed, CategorySelected, LoadMore, Searched, FavoriteToggled>;
};
