/*
 * Flattens friends, their statistics and sent requests into one list of rows for QML. `setFriends`
 * joins the statistics to each friend by id and rebuilds all rows inside a model reset; `data`
 * then answers each role from the stored row, passing raw values through or having FriendsFormat
 * shape them. Rows hold their own copies, so the caller's lists may change afterwards.
 */
#include "features/friends/presentation/friend_list_model.h"

#include "features/friends/presentation/friends_format.h"

namespace {

QString presenceName(FriendOnlineStatus presence) {
    switch (presence) {
    case FriendOnlineStatus::online: return QStringLiteral("online");
    case FriendOnlineStatus::watching: return QStringLiteral("watching");
    // Offline shares the return below, which also catches a value outside the enum.
    case FriendOnlineStatus::offline: break;
    }
    return QStringLiteral("offline");
}

} // namespace

FriendListModel::FriendListModel(QObject* parent) : QAbstractListModel(parent) {}

void FriendListModel::setFriends(const QList<Friend>& friends, const QMap<qint64, FriendStats>& stats,
                                 const QList<Friend>& pendingSent) {
    // Taken before the rows are cleared, to tell afterwards whether the count changed. With two
    // friends and one sent request, rows 0 and 1 are the friends, row 2 is the request and the
    // count is 3.
    const int before = count();
    beginResetModel();
    rows_.clear();
    for (const auto& f : friends) {
        const auto s = stats.find(f.id);
        // A friend without statistics keeps an empty optional, not zeroed statistics, so `data`
        // can tell the two apart.
        rows_.append(Row{f, s != stats.end() ? std::optional<FriendStats>(*s) : std::nullopt, false});
    }
    // Sent requests have no statistics to show yet, whatever a stale row says.
    for (const auto& f : pendingSent) rows_.append(Row{f, std::nullopt, true});
    endResetModel();
    // Emitted after the reset has ended, so listeners read the finished rows. Swapping one friend
    // for another resets the model but leaves this signal out.
    if (count() != before) Q_EMIT countChanged();
}

// The list is flat: a valid parent is itself a row and has no children.
int FriendListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant FriendListModel::data(const QModelIndex& index, int role) const {
    // Rejects an index that is invalid, out of range, from another model or below a parent, which
    // makes the `at` below safe to call.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& r = rows_.at(index.row());
    const FriendOnlineStatus presence = FriendsFormat::presence(r.f, r.stats);
    switch (role) {
    case FriendIdRole: return r.f.id;
    case NameRole: return r.f.friendName;
    case InitialRole: return FriendsFormat::initial(r.f.friendName);
    case CodeRole: return r.f.friendCode;
    case PendingRole: return r.pending;
    case HasStatsRole: return r.stats.has_value();
    // Level and streak fall back to 0 without statistics, and the texts to an empty string;
    // HasStatsRole tells such a 0 from a real one.
    case LevelRole: return r.stats ? r.stats->level : 0;
    case LevelColorRole: return r.stats ? FriendsFormat::levelColor(r.stats->level) : QString();
    case PresenceRole: return presenceName(presence);
    case DotColorRole: return FriendsFormat::dotColor(presence);
    case TodayRole: return r.stats ? FriendsFormat::formatMinutes(r.stats->todayMinutes) : QString();
    case StreakRole: return r.stats ? r.stats->currentStreak : 0;
    case TitleRole: return r.stats ? r.stats->title : QString();
    default: return {};
    }
}

// Delegates bind to these strings, so renaming one breaks the QML that uses it, without a compile
// error here.
QHash<int, QByteArray> FriendListModel::roleNames() const {
    return {{FriendIdRole, "friendId"}, {NameRole, "name"},
            {InitialRole, "initial"},   {CodeRole, "code"},
            {PendingRole, "pending"},   {HasStatsRole, "hasStats"},
            {LevelRole, "level"},       {LevelColorRole, "levelColor"},
            {PresenceRole, "presence"}, {DotColorRole, "dotColor"},
            {TodayRole, "today"},       {StreakRole, "streak"},
            {TitleRole, "title"}};
}
