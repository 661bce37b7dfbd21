#pragma once

#include "core/friends/friend_entities.h"

#include <QString>

#include <optional>

// How the friends screens write minutes and pick the colours that carry a meaning. A colour given as ""
// is the theme's secondary text colour, which only the screen knows.
namespace FriendsFormat {

// Today's minutes of a friend: "45m", "2h", "2h5m".
QString formatMinutes(qint64 minutes);
// Minutes of a week in a ranking: "45m", "1h00", "2h05".
QString weeklyMinutes(qint64 minutes);
// Level 8 and up violet, 5 to 7 blue, 3 and 4 green, lower "".
QString levelColor(qint64 level);
// Watching only for an accepted friend with at least one minute today.
FriendOnlineStatus presence(const Friend& f, const std::optional<FriendStats>& stats);
QString dotColor(FriendOnlineStatus presence);
// The name's first character upper-cased, "?" for an empty name.
QString initial(const QString& name);

} // namespace FriendsFormat
