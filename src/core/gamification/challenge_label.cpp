/*
 * Turns a stored challenge key into its translated text through a fixed table that pairs keys with
 * member functions of S. The accessor is called on the S passed in, so the same table serves
 * whatever language that object carries.
 */
#include "core/gamification/challenge_label.h"

#include "l10n/s.h"

#include <array>
#include <utility>

QString challengeLabel(const S& s, const QString& challengeKey) {
    using Accessor = QString (S::*)() const;
    // The size must follow the number of entries: more than 16 would not compile, while fewer
    // would leave pairs with an empty key and a null accessor at the end.
    static const std::array<std::pair<QLatin1StringView, Accessor>, 16> labels{{
        {QLatin1StringView("watch_30m"), &S::challengeWatch30m},
        {QLatin1StringView("watch_1h"), &S::challengeWatch1h},
        {QLatin1StringView("watch_2h"), &S::challengeWatch2h},
        {QLatin1StringView("discover_channel"), &S::challengeDiscoverChannel},
        {QLatin1StringView("discover_3_channels"), &S::challengeDiscover3Channels},
        {QLatin1StringView("watch_live"), &S::challengeWatchLive},
        {QLatin1StringView("watch_vod"), &S::challengeWatchVod},
        {QLatin1StringView("watch_series"), &S::challengeWatchSeries},
        {QLatin1StringView("night_watch"), &S::challengeNightWatch},
        {QLatin1StringView("morning_watch"), &S::challengeMorningWatch},
        {QLatin1StringView("watch_5h_week"), &S::challengeWatch5hWeek},
        {QLatin1StringView("watch_10h_week"), &S::challengeWatch10hWeek},
        {QLatin1StringView("explore_5_categories"), &S::challengeExplore5Categories},
        {QLatin1StringView("streak_5"), &S::challengeStreak5},
        {QLatin1StringView("watch_all_types"), &S::challengeWatchAllTypes},
        {QLatin1StringView("favorite_3"), &S::challengeFavorite3},
    }};
    // A linear scan that compares without building a QString for each key.
    for (const auto& [key, accessor] : labels)
        if (challengeKey == key) return (s.*accessor)();
    return challengeKey;
}
