/*
 * Presents one ranking to QML as a flat list. setEntries replaces all rows at once, and data then
 * reads each role from the stored entry, with the level colour and the week's text worked out on
 * request by FriendsFormat.
 */
#include "features/friends/presentation/leaderboard_model.h"

#include "features/friends/presentation/friends_format.h"

#include <algorithm>

LeaderboardModel::LeaderboardModel(QObject* parent) : QAbstractListModel(parent) {}

// The list is swapped between the two reset calls, as views drop their old rows there. changed
// follows the reset, so count and generated are already new when it is heard.
void LeaderboardModel::setEntries(const QList<LeaderboardEntry>& entries) {
    beginResetModel();
    entries_ = entries;
    endResetModel();
    Q_EMIT changed();
}

bool LeaderboardModel::generated() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const LeaderboardEntry& e) { return e.isDemo; });
}

// A row has no children, hence 0 for a valid parent.
int LeaderboardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant LeaderboardModel::data(const QModelIndex& index, int role) const {
    // Turns away rows out of range and indexes of another model before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const LeaderboardEntry& e = entries_.at(index.row());
    switch (role) {
    case RankRole: return e.rank;
    case NameRole: return e.name;
    case LevelRole: return e.level;
    case LevelColorRole: return FriendsFormat::levelColor(e.level);
    case WeekRole: return FriendsFormat::weeklyMinutes(e.weekMinutes);
    case CurrentUserRole: return e.isCurrentUser;
    case DemoRole: return e.isDemo;
    default: return {};
    }
}

QHash<int, QByteArray> LeaderboardModel::roleNames() const {
    return {{RankRole, "rank"},     {NameRole, "name"},
            {LevelRole, "level"},   {LevelColorRole, "levelColor"},
            {WeekRole, "weekText"}, {CurrentUserRole, "isCurrentUser"},
            {DemoRole, "isDemo"}};
}
