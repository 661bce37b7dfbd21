#pragma once

#include <QString>

#include <optional>
#include <variant>

// What the live screen, its channel tiles and the mosaic send to the live controller.
struct LiveStarted {};
struct LiveRefreshed {};
struct LiveCategorySelected {
    std::optional<QString> categoryId; // absent: all channels
};
struct LiveLoadMore {};
struct LiveSearched {
    QString query;
};
struct LiveFavoriteToggled {
    QString channelId;
};
struct LiveHealthScanStarted {};
struct LiveSortByHealthToggled {};

using LiveEvent = std::variant<LiveStarted, LiveRefreshed, LiveCategorySelected, LiveLoadMore, LiveSearched,
                               LiveFavoriteToggled, LiveHealthScanStarted, LiveSortByHealthToggled>;
