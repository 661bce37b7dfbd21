/*
 * Adjusts the width-based poster column count by the grid density, given directly or read from the
 * store.
 */
#include "core/theme/responsive.h"

#include "platform/preferences_store.h"

#include <algorithm>

int Responsive::posterGridColumnsWithPreference(double w, GridSizePreference preference) {
    const int n = posterGridColumns(w);
    switch (preference) {
    case GridSizePreference::micro: return n + 4;
    case GridSizePreference::tiny: return n + 2;
    case GridSizePreference::compact: return n + 1;
    case GridSizePreference::normal: return n;
    // Below 600 the base is 3, so large gives 2 and micro 7; the floor keeps at least two columns.
    case GridSizePreference::large: return std::max(n - 1, 2);
    }
    return n;
}

int Responsive::posterGridColumnsWithPreference(double w, const PreferencesStore* preferences) {
    auto preference = GridSizePreference::compact;
    if (preferences) {
        // A failing read leaves compact in place, so layout still gets a number.
        try {
            preference = GridSizePreferences::load(*preferences);
        } catch (const std::exception&) {}
    }
    return posterGridColumnsWithPreference(w, preference);
}
