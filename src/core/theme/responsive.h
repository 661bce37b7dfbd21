#pragma once

#include "core/theme/grid_size_preference.h"

class PreferencesStore;

// Layout numbers from the window width (logical pixels) at the breakpoints 600, 1000 and 1400.
class Responsive {
public:
    static bool isDesktop(double w) { return w >= 1000; }
    static int posterGridColumns(double w) { return w >= 1400 ? 8 : w >= 1000 ? 6 : w >= 600 ? 4 : 3; }
    static int posterGridColumnsWithPreference(double w, GridSizePreference preference);
    // Reads the stored grid size (compact when none, unreadable or no store).
    static int posterGridColumnsWithPreference(double w, const PreferencesStore* preferences);
    static int liveListColumns(double w) { return w >= 1400 ? 4 : w >= 1000 ? 3 : w >= 600 ? 2 : 1; }
    static int navCardColumns(double w) { return w >= 1400 ? 5 : w >= 1000 ? 3 : 2; }
    static double channelTileHeight(double w) { return w >= 1000 ? 64 : 80; }
    static double channelLogoSize(double w) { return w >= 1000 ? 44 : 56; }
    static double gridPadding(double w) { return w >= 1000 ? 16 : 12; }
    static double gridSpacing(double w) { return w >= 1000 ? 12 : 10; }
};
