/*
 * Reads and writes the friend tables and turns their rows into friend records. Work that joins a
 * check with a write runs inside one database transaction, while plain status changes and the
 * watches go through the social queries. The coroutines copy the shared pointers they use after a
 * suspension into locals, so the database and clock stay alive even if this object is destroyed
 * while they wait.
 */
#include "features/friends/data/friend_local_datasource.h"

#include "core/database/app_database.h"
#include "core/database/social_queries.h"
#include "core/database/database_exception.h"
#include "features/friends/data/demo_friends_seeder.h"
#include "features/friends/data/friend_code_generator.h"
#include "features/friends/domain/friend_errors.h"
#include "platform/clock.h"

namespace {

// Converts the rows one by one, keeping their order and number; an empty list gives an empty list.
template <class Out, class In, class F>
QList<Out> mapAll(const QList<In>& rows, F convert) {
    QList<Out> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.append(convert(r));
    return out;
}

// Enough redraws that a clash of 31^8 codes never ends in failure by bad luck alone.
constexpr int kCodeDraws = 16;

} // namespace

// The values are matched to the fields of Friend by position, so this order must follow the
// struct. Swapping two neighbours of the same type would still compile. The status text becomes
// the enum value here.
Friend friendFromData(const FriendData& row) {
    return Friend{row.id,         row.subProfileId,   row.friendCode,
                  row.friendName, row.friendAvatarId, friendStatusFromText(row.status),
                  row.createdAt,  row.acceptedAt,     row.remoteUserId};
}

// Positional like friendFromData; the stored activity type becomes its enum value.
FriendActivity activityFromData(const FriendActivityData& row) {
    return FriendActivity{row.id,           row.friendId,    activityTypeFromText(row.activityType),
                          row.contentId,    row.contentType, row.contentName,
                          row.contentCover, row.message,     row.createdAt};
}

// Sixteen values by position, many of them plain numbers side by side, so a field added in the
// middle of FriendStats has to be added at the same place here.
FriendStats statsFromData(const FriendStatsData& row) {
    return FriendStats{row.id,           row.friendId,      row.totalMinutes,  row.weekMinutes,
                       row.todayMinutes, row.currentStreak, row.longestStreak, row.contentCount,
                       row.level,        row.title,         row.avatarId,      row.frameId,
                       row.petId,        row.effectId,      row.lastUpdated,   row.isDemo};
}

// Without a clock the system clock is used, so clock_ can be used unchecked. The database has no
// such fallback and must not be null.
FriendLocalDatasource::FriendLocalDatasource(std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock)
    : database_(std::move(database)), clock_(clock ? std::move(clock) : Clock::system()) {}

QCoro::Task<FriendCode> FriendLocalDatasource::getOrCreateFriendCode(qint64 subProfileId) {
    auto database = database_;
    // Calls are named before awaiting throughout: GCC 12 destroys temporaries of a co_await expression twice.
    auto reading = database->transaction([subProfileId](DatabaseConnection& c) -> FriendCodeData {
        const char* read = "SELECT * FROM friend_codes WHERE sub_profile_id = ?";
        // Each pass reads before it draws, so a sub-profile that already has a code gets it back
        // without any write. If an insert was ignored because the code is taken, the next pass
        // finds no row and draws another.
        for (int draw = 0; draw < kCodeDraws; ++draw) {
            if (auto existing = c.selectSingleOrNull<FriendCodeData>(read, {subProfileId})) return *existing;
            FriendCodesCompanion code;
            code.subProfileId = subProfileId;
            code.code = FriendCodeGenerator::generate();
            c.insert(code, DatabaseConnection::InsertMode::OrIgnore);
        }
        // The loop ends with an insert, so the sixteenth draw has not been looked at yet. Without
        // this read a success on the last draw would be reported as a failure.
        if (auto existing = c.selectSingleOrNull<FriendCodeData>(read, {subProfileId})) return *existing;
        throw DatabaseStateException(QStringLiteral("No free friend code could be drawn"));
    });
    const auto row = co_await std::move(reading);
    FriendCode code;
    code.subProfileId = row.subProfileId;
    code.code = row.code;
    code.createdAt = row.createdAt;
    co_return code;
}

QCoro::Task<Friend> FriendLocalDatasource::addFriend(qint64 subProfileId, QString friendCode, QString friendName) {
    auto database = database_;
    auto clock = clock_;
    // The arguments are captured by copy, as the coroutine still needs its own for the returned
    // record.
    auto inserting = database->transaction([subProfileId, friendCode, friendName](DatabaseConnection& c) {
        // UPPER on both sides makes the comparison ignore case, so a code typed in small letters
        // still meets the stored one.
        const auto own = c.select("SELECT 1 FROM friend_codes WHERE sub_profile_id = ? AND UPPER(code) = UPPER(?)",
                                  {subProfileId, friendCode});
        // Throwing from inside the transaction ends it before the insert, and the exception
        // reaches the caller through the co_await below.
        if (!own.empty()) throw OwnFriendCodeException();
        const auto present =
            c.select("SELECT 1 FROM friends WHERE sub_profile_id = ? AND UPPER(friend_code) = UPPER(?)",
                     {subProfileId, friendCode});
        if (!present.empty()) throw DuplicateFriendCodeException();
        // The code is stored as it was given, not upper-cased, which is why both checks above
        // convert the stored side too.
        return c.insert(FriendsCompanion::insert(subProfileId, friendCode, friendName));
    });
    const qint64 id = co_await std::move(inserting);
    // The record is put together from the arguments and the new id instead of being read back. The
    // insert was given no creation time, so createdAt is the clock's time just after it; the
    // fields not set here keep the defaults of Friend.
    Friend added;
    added.id = id;
    added.subProfileId = subProfileId;
    added.friendCode = friendCode;
    added.friendName = friendName;
    added.createdAt = clock->now();
    co_return added;
}

QCoro::Task<> FriendLocalDatasource::acceptFriendRequest(qint64 friendId) {
    auto database = database_;
    // The current time goes along as the moment of acceptance, which blockFriend leaves out.
    auto update = database->social().updateFriendStatus(friendId, storedText(FriendStatus::accepted), clock_->now());
    co_await std::move(update);
}

// Rejecting deletes the row, so the same code can be added again later. The repository also uses
// this to remove an accepted friend.
QCoro::Task<> FriendLocalDatasource::rejectFriendRequest(qint64 friendId) {
    auto database = database_;
    co_await database->social().deleteFriend(friendId);
}

// The row stays with a new status, so addFriend goes on refusing the code of a blocked friend as a
// duplicate.
QCoro::Task<> FriendLocalDatasource::blockFriend(qint64 friendId) {
    auto database = database_;
    auto update = database->social().updateFriendStatus(friendId, storedText(FriendStatus::blocked));
    co_await std::move(update);
}

QCoro::Task<std::optional<QString>> FriendLocalDatasource::remoteUserId(qint64 friendId) {
    auto database = database_;
    auto reading = database->transaction([friendId](DatabaseConnection& c) -> std::optional<QString> {
        const auto row = c.selectSingleOrNull<FriendData>("SELECT * FROM friends WHERE id = ?", {friendId});
        // Empty in two cases the caller cannot tell apart: there is no such friend, or the friend
        // has no remote id.
        return row ? row->remoteUserId : std::nullopt;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<> FriendLocalDatasource::setRemoteUserId(qint64 friendId, QString remoteUserId) {
    auto database = database_;
    auto update = database->transaction([friendId, remoteUserId](DatabaseConnection& c) {
        FriendsCompanion u;
        u.remoteUserId = std::optional<QString>(remoteUserId);
        return c.update(u, "id = ?", {friendId});
    });
    // The result of the update is dropped, so the caller does not learn whether a row had this id.
    co_await std::move(update);
}

// The status is turned into its stored text once, when the watch is set up, and the conversion
// runs on each list of rows. The lambda captures nothing, so it holds no pointer to this
// datasource.
QueryStream<QList<Friend>> FriendLocalDatasource::watchFriends(qint64 subProfileId, FriendStatus status) const {
    return database_->social().watchFriends(subProfileId, storedText(status)).map([](const QList<FriendData>& rows) {
        return mapAll<Friend>(rows, friendFromData);
    });
}

QueryStream<QList<FriendActivity>> FriendLocalDatasource::watchFriendActivities(qint64 subProfileId) const {
    return database_->social().watchFriendActivities(subProfileId).map([](const QList<FriendActivityData>& rows) {
        return mapAll<FriendActivity>(rows, activityFromData);
    });
}

// Takes no sub-profile, unlike the two watches above, so narrowing the rows to one viewer is left
// to the caller.
QueryStream<QList<FriendStats>> FriendLocalDatasource::watchAllFriendStats() const {
    return database_->social().watchAllFriendStats().map(
        [](const QList<FriendStatsData>& rows) { return mapAll<FriendStats>(rows, statsFromData); });
}

QCoro::Task<int> FriendLocalDatasource::seedDemoFriends(qint64 subProfileId) {
    auto database = database_;
    auto clock = clock_;
    // The seeder takes both objects by reference; the two locals keep them alive until it has
    // finished.
    co_return co_await DemoFriendsSeeder::seed(*database, subProfileId, *clock);
}
