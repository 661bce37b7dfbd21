/*
 * Drives the friends controller through its events and checks the states it emits, over the real
 * repository and database. `start` creates a controller, records its states and sends the opening
 * event; `loaded` then runs the event loop until the wanted state arrives. Several controllers can
 * share one database within a test, which is how repeated and simultaneous starts are checked. The
 * pending count is also followed into the shared activity state, which has a small test of its own
 * at the end.
 */
#include "friends_fixture.h"

#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/state/friend_activity_state.h"
#include "features/friends/data/friend_repository_impl.h"
#include "features/friends/presentation/friends_bloc.h"
#include "l10n/s.h"
#include "platform/secure_store.h"
#include "support/log_capture.h"

namespace {

// The controller over the real repository (signed out: the account client sends nothing).
class FriendsBlocTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        api = std::make_shared<ApiClient>(std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>()));
        repo = std::make_shared<FriendRepositoryImpl>(local, api);
    }
    void TearDown() override {
        // The controllers watch queries on the database, so they go before the base class releases
        // it.
        blocs.clear();
        FriendsTest::TearDown();
    }

    FriendsBloc& start(qint64 subProfileId = -1) {
        // Held through unique_ptr so that the returned reference stays valid when a later start
        // makes the vector grow.
        blocs.push_back(std::make_unique<FriendsBloc>(repo, activity));
        auto& bloc = *blocs.back();
        // Connected before the opening event is sent, so that the loading state is in the history
        // too. The controller is its own context object, which ends the connection when it is
        // destroyed.
        QObject::connect(&bloc, &FriendsBloc::stateChanged, &bloc,
                         [this, b = &bloc](const FriendsState& s) { states[b].append(s); });
        bloc.add(FriendsStarted{subProfileId});
        return bloc;
    }
    // Waits for the loaded state and, if given, for a further condition. The condition matters
    // after an event: the controller is usually loaded already, and without it the wait would end
    // before the change arrives.
    bool loaded(const FriendsBloc& bloc, std::function<bool(const FriendsState&)> also = {}) {
        return spinUntil(
            [&] { return bloc.state().kind() == FriendsState::Kind::loaded && (!also || also(bloc.state())); });
    }

    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FriendRepository> repo;
    std::shared_ptr<FriendActivityState> activity = std::make_shared<FriendActivityState>();
    std::vector<std::unique_ptr<FriendsBloc>> blocs;
    std::map<const FriendsBloc*, QList<FriendsState>> states;
};

} // namespace

TEST_F(FriendsBlocTest, FreshDatabaseLoadsFiveDemoFriendsOnce) {
    auto& bloc = start();
    ASSERT_TRUE(loaded(bloc));
    const auto& history = states[&bloc];
    ASSERT_GE(history.size(), 2);
    EXPECT_EQ(history.front(), FriendsState::loading());
    // Nothing is shown before every query has answered.
    EXPECT_EQ(history.at(1).friends().size(), 5);
    EXPECT_EQ(history.at(1).friendStats().size(), 5);
    EXPECT_EQ(bloc.state().myCode()->subProfileId, -1);
    EXPECT_TRUE(bloc.state().pendingRequests().isEmpty());
    EXPECT_TRUE(bloc.state().sentRequests().isEmpty());
    EXPECT_EQ(activity->pendingCount(), 0);

    // A second controller on the same database must find the code and the demo friends already
    // there.
    auto& again = start();
    ASSERT_TRUE(loaded(again));
    EXPECT_EQ(again.state().myCode(), bloc.state().myCode());
    EXPECT_EQ(friendRows().size(), 5);
}

TEST_F(FriendsBlocTest, TwoStartsAtOnceSeedFive) {
    // Neither start is waited for before the other begins, so both see an empty database; seeding
    // must still happen once, and a single code be stored.
    auto& a = start();
    auto& b = start();
    ASSERT_TRUE(loaded(a));
    ASSERT_TRUE(loaded(b));
    EXPECT_EQ(friendRows().size(), 5);
    EXPECT_EQ(runTask(db->selectAll<FriendCodeData>()).size(), 1);
}

TEST_F(FriendsBlocTest, ListsFollowTheActionsAndRemovedDemoFriendsComeBack) {
    const qint64 received = addRow(-1, "KRV-RECV-2345", "pending_received");
    addRow(-1, "KRV-SENT-2345", "pending_sent");
    auto& bloc = start();
    ASSERT_TRUE(loaded(bloc, [](const FriendsState& s) { return s.friends().size() == 5; }));
    EXPECT_EQ(bloc.state().pendingRequests().size(), 1);
    ASSERT_EQ(bloc.state().sentRequests().size(), 1);
    EXPECT_EQ(bloc.state().sentRequests().front().friendCode, "KRV-SENT-2345");
    EXPECT_EQ(activity->pendingCount(), 1);

    bloc.add(FriendsAcceptRequest{received});
    // Five demo friends and the request just accepted make six.
    ASSERT_TRUE(
        loaded(bloc, [](const FriendsState& s) { return s.friends().size() == 6 && s.pendingRequests().isEmpty(); }));
    EXPECT_EQ(activity->pendingCount(), 0);

    QStringList demoCodes;
    for (const auto& f : bloc.state().friends()) {
        if (f.id == received) continue;
        demoCodes << f.friendCode;
        // One demo friend is blocked and the other four are removed; both ways must take them off
        // the list, leaving the accepted friend alone.
        bloc.add(f.friendName == "NightOwl99" ? FriendsEvent(FriendsBlockFriend{f.id})
                                              : FriendsEvent(FriendsRemoveFriend{f.id}));
    }
    ASSERT_TRUE(loaded(bloc, [](const FriendsState& s) { return s.friends().size() == 1; }));

    // A demo friend that is merely blocked does not hold back a new seeding: five come back beside
    // the one kept, under new codes.
    auto& next = start();
    ASSERT_TRUE(loaded(next, [](const FriendsState& s) { return s.friends().size() == 6; }));
    for (const auto& f : next.state().friends()) {
        if (f.id != received) { EXPECT_FALSE(demoCodes.contains(f.friendCode)) << f.friendCode.toStdString(); }
    }
}

TEST_F(FriendsBlocTest, LaterStatsRowWinsAndEqualStatesAreNotRepeated) {
    auto& bloc = start();
    ASSERT_TRUE(loaded(bloc));
    const qint64 friendId = bloc.state().friends().front().id;
    // The friend now has two statistics rows. They arrive with the most minutes first and are
    // keyed by friend, so the row with 1 minute is read last and replaces the seeded one, and the
    // map stays at five entries.
    addStats(friendId, 1); // fewest minutes: listed last
    ASSERT_TRUE(loaded(bloc, [&](const FriendsState& s) { return s.friendStats().value(friendId).weekMinutes == 1; }));
    EXPECT_EQ(bloc.state().friendStats().size(), 5);

    const auto before = states[&bloc].size();
    addRow(42, "KRV-ELSE-2345", "accepted"); // another viewer's friend: no list of this one changes
    // Gives the watched queries time to run again before the history is counted.
    drainEvents(20);
    EXPECT_EQ(states[&bloc].size(), before);
}

TEST_F(FriendsBlocTest, QueryErrorGivesTheErrorState) {
    // Seeding beforehand creates the tables and leaves the start nothing to seed, so the dropped
    // table is met by the activity query.
    runTask(local->seedDemoFriends(-1));
    runTask(db->customStatement("DROP TABLE friend_activities"));
    LogCapture log;
    auto& bloc = start();
    ASSERT_TRUE(spinUntil([&] { return bloc.state().kind() == FriendsState::Kind::error; }));
    EXPECT_EQ(bloc.state().message(), S::of()->failureUnknown()) << "the statement stays out of sight";
    EXPECT_TRUE(log.lines().join('\n').contains("friend_activities")) << "and goes to the log";
}

TEST(FriendActivityStateTest, PendingCountNotifiesOnlyOnChange) {
    FriendActivityState state;
    int notices = 0;
    QObject::connect(&state, &FriendActivityState::changed, [&] { ++notices; });
    state.updatePendingCount(0);
    EXPECT_EQ(notices, 0);
    state.updatePendingCount(2);
    state.updatePendingCount(2);
    EXPECT_EQ(notices, 1);
    // Unlike the count, this list is not compared with its old value: two equal updates give two
    // notices, 1 + 2 = 3.
    state.updateCurrentlyWatching({});
    state.updateCurrentlyWatching({});
    EXPECT_EQ(notices, 3);
}
