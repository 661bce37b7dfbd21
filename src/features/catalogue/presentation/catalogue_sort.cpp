/*
 * Turns a sort mode of either grid into text: a translated menu label from the S that is passed
 * in, or a fixed name made of the enum's name and a table entry.
 */
#include "features/catalogue/presentation/catalogue_sort.h"

#include "l10n/s.h"

namespace {

// Indexed by the numeric value of both enums, so the entries must keep the declaration order they
// share. A mode added without its entry and a higher kSortModeCount would read past the end.
const char* const kNames[kSortModeCount] = {"nameAsc",  "nameDesc", "ratingDesc",
                                            "yearDesc", "yearAsc",  "recentlyAdded"};

} // namespace

QString label(VodSortMode mode, const S& s) {
    switch (mode) {
    case VodSortMode::nameAsc: return s.sortNameAsc();
    case VodSortMode::nameDesc: return s.sortNameDesc();
    case VodSortMode::ratingDesc: return s.sortRatingDesc();
    case VodSortMode::yearDesc: return s.sortDateDesc();
    case VodSortMode::yearAsc: return s.sortDateAsc();
    case VodSortMode::recentlyAdded: return s.sortRecentlyAdded();
    }
    // Reached only by a value outside the enum.
    return {};
}

QString label(SeriesSortMode mode, const S& s) {
    switch (mode) {
    case SeriesSortMode::nameAsc: return s.sortNameAsc();
    case SeriesSortMode::nameDesc: return s.sortNameDesc();
    case SeriesSortMode::ratingDesc: return s.sortRatingDesc();
    case SeriesSortMode::yearDesc: return s.sortYearDesc();
    case SeriesSortMode::yearAsc: return s.sortYearAsc();
    case SeriesSortMode::recentlyAdded: return s.sortRecentlyAdded();
    }
    return {};
}

QString toString(VodSortMode mode) { return QStringLiteral("VodSortMode.") + QLatin1String(kNames[int(mode)]); }

QString toString(SeriesSortMode mode) { return QStringLiteral("SeriesSortMode.") + QLatin1String(kNames[int(mode)]); }
