#pragma once

#include <variant>

// What the favourites screen sends to its controller.
struct FavoritesStarted {};
struct FavoritesTabChanged {
    int tab = 0; // 0 channels, 1 movies, 2 series, 3 ratings
};
struct FavoritesRefreshRatings {};

using FavoritesEvent = std::variant<FavoritesStarted, FavoritesTabChanged, FavoritesRefreshRatings>;
