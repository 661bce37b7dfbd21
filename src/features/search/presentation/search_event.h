#pragma once

#include <QString>

#include <variant>

// What the search screen sends to its controller.
struct SearchQueryChanged {
    QString query; // as typed, not trimmed
};
struct SearchCleared {};

using SearchEvent = std::variant<SearchQueryChanged, SearchCleared>;
