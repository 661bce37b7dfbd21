/*
 * Maps a width or a location to the shell's navigation data, using constant tables built on first
 * use. For a selection, sectionOf first replaces a page that has no item with the route of its
 * owner, then the layout's list is searched for that route. isRootTab works from its own set, so a
 * change to the item lists does not reach it.
 */
#include "shared/layouts/shell_navigation.h"

#include <QSet>

#include <utility>

ShellNavigation::Layout ShellNavigation::layoutFor(double w) {
    // Widest first, and each bound is inclusive: a width equal to desktopMinWidth is already
    // desktop.
    if (w >= desktopMinWidth) return Layout::Desktop;
    if (w >= tabletMinWidth) return Layout::Tablet;
    return Layout::Phone;
}

// The order of each table matters: positions are the indexes selectedIndex returns, and the
// desktop list is split by count, so its foot entries must stay last. The returned reference stays
// valid because the tables are static.
const QList<ShellNavigation::Item>& ShellNavigation::items(Layout layout) {
    // clang-format off
    static const QList<Item> desktop = {
        {"home",             "/home",              "navHome"},
        {"live_tv",          "/live",              "navLive"},
        {"movie",            "/vod",               "navMovies"},
        {"video_collection", "/series",            "navSeries"},
        {"star",             "/favorites",         "navFavorites"},
        {"rate_review",      "/rated-by-category", "navMyRatings"},
        {"search",           "/search",            "navSearch"},
        {"history",          "/history",           "history"},
        {"calendar_month",   "/epg-guide",         "navEpgGuide"},
        {"speed",            "/speedtest",         "navSpeedtest"},
        {"devices",          "/device",            "navDevice"},
        {"people",           "/friends",           "navFriends"},
        // bottom items
        {"bar_chart",        "/stats",             "navStats"},
        {"person",           "/profile",           "navProfile"},
        {"settings",         "/settings",          "settings"},
    };
    static const QList<Item> tablet = {
        {"home",             "/home",      "navHome"},
        {"live_tv",          "/live",      "navLive"},
        {"movie",            "/vod",       "navMovies"},
        {"video_collection", "/series",    "navSeries"},
        {"star",             "/favorites", "navFavorites"},
        {"people",           "/friends",   "navFriends"},
        {"devices",          "/device",    "navDevice"},
        {"settings",         "/settings",  "settings"},
    };
    static const QList<Item> phone = {
        {"home",             "/home",    "navHome"},
        {"live_tv",          "/live",    "navLive"},
        {"movie",            "/vod",     "navMovies"},
        {"video_collection", "/series",  "navSeries"},
        {"people",           "/friends", "navFriends"},
    };
    // clang-format on
    switch (layout) {
    case Layout::Desktop: return desktop;
    case Layout::Tablet: return tablet;
    case Layout::Phone: break;
    }
    return phone;
}

QString ShellNavigation::sectionOf(const QString& location) {
    // Pages with no item of their own, shown under the item of the screen that opens them.
    // clang-format off
    static const QList<std::pair<QString, QString>> owners = {
        {"/mosaic",           "/live"},
        {"/activity-log",     "/history"},
        {"/genre-picker",     "/settings"},
        {"/family-dashboard", "/settings"},
        {"/changelog",        "/settings"},
        {"/cosmetics",        "/profile"},
    };
    // clang-format on
    for (const auto& [page, owner] : owners) {
        // The '/' and '?' keep the match on a whole path segment: "/mosaic?x=1" belongs to
        // "/live", while "/mosaics" does not and is returned unchanged.
        if (location == page || location.startsWith(page + '/') || location.startsWith(page + '?')) return owner;
    }
    return location;
}

int ShellNavigation::selectedIndex(Layout layout, const QString& location) {
    const auto& list = items(layout);
    const QString section = sectionOf(location);
    for (int i = 0; i < list.size(); ++i) {
        // A plain prefix test, so "/profile-card" selects "/profile" on the desktop. The first
        // match wins: a route that is a prefix of another would have to come after it in the
        // table.
        if (section.startsWith(list[i].route)) return i;
    }
    // Nothing matched, so the first item is selected. On the phone "/genre-picker" resolves to
    // "/settings", which that list lacks, and ends here.
    return 0;
}

bool ShellNavigation::isRootTab(const QString& location) {
    static const QSet<QString> roots = {
        "/home",
        "/live",
        "/vod",
        "/series",
        "/favorites",
        "/search",
        "/settings",
        "/mosaic",
        "/stats",
        "/profile",
        "/profile-card",
        "/history",
        "/speedtest",
        "/epg-guide",
        "/rated-by-category",
        "/family-dashboard",
        "/genre-picker",
        "/device",
        "/friends",
        "/friends/add",
        "/challenges",
        "/season",
        "/cosmetics",
    };
    // Exact match, unlike the selection: "/friends/add" counts only because it is listed, and
    // "/search?q=a" is no root tab.
    return roots.contains(location);
}
