#pragma once

#include <QString>

// New search text of the movie catalogue; an empty text ends the search.
struct VodSearched {
    QString query;
    bool operator==(const VodSearched&) const = default;
};
