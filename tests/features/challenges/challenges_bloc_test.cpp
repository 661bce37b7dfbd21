/*
 * Drives the challenges bloc over the fixture's real services and database and checks which states
 * it emits, in what order and how many. Tests push events in with add(), or write behind its back
 * through the services, then let the event loop run until the watched reads have come back. The
 * emitted states pile up in one list, so a test that counts them has to settle first, and clear
 * the list when earlier ones should not count. Claims are judged by the XP the season service
 * stores as well as by the lists.
 */
#include "core/gamification/game_fixture.h"
#include "core/database/game_queries.h"

#include "l10n/s.h"
#include "support/log_capture.h"

#include "features/challenges/presentation/challenges_bloc.h"
#include "features/challenges/presentation/challenges_screen_controller.h"
#include "shared/load_status.h"

namespace {

QStringList keysOf(const QList<Challenge>& list) {
    QStringList keys;
    for (const auto& c : list) keys << c.challengeKey;
    return keys;
}

// The controller over the real services and database; every state it emits is kept.
class ChallengesBlocTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // 15 March 2026 draws "night_watch", "watch_live" and "discover_channel".
        at(QDate(2026, 3, 15), QTime(12, 0));
        bloc = std::make_shared<ChallengesBloc>(challenges, season);
        // The bloc is also the context object, so the connection ends with it and the lambda
        // cannot outlive the fixture's list. Connecting before any event is added makes the
        // loading state the first entry.
        QObject::connect(bloc.get(), &ChallengesBloc::stateChanged, bloc.get(),
                         [this](const ChallengesState& s) { states.append(s); });
    }
    void TearDown() override {
        // The screen controller shares the bloc and the bloc uses the fixture's services, so they
        // are released in that order before the base class tears down.
        screen.reset();
        bloc.reset();
        GameTest::TearDown();
    }

    void startLoaded() {
        bloc->add(ChallengesStarted{});
        // A failed ASSERT leaves only this helper, and the calling test goes on. The wait is
        // meaningful only when the bloc is not loaded yet, since an old loaded state would satisfy
        // it as well.
        ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == ChallengesState::Kind::loaded; }));
        settle();
    }
    // Lets the watched reads that a write started deliver.
    void settle() {
        // Each round makes one trip through the database and then handles the queued events. One
        // round may not be enough, because handling a delivery can lead to another read.
        for (int i = 0; i < 3; ++i) {
            runTask(db->selectAll<ChallengeData>());
            drainEvents();
        }
    }
    // The result points into the bloc's current state, or is null when neither list has the key.
    // Copy the challenge if it must survive the next state.
    const Challenge* find(const QString& key) const {
        for (const auto* list : {&bloc->state().dailies(), &bloc->state().weeklies()})
            for (const auto& c : *list)
                if (c.challengeKey == key) return &c;
        return nullptr;
    }
    // Reads the stored progress through the service, so a reward counts only once it has really
    // been written.
    qint64 xp() { return runTask(season->getProgress()).currentXp; }

    std::shared_ptr<ChallengesBloc> bloc;
    std::unique_ptr<ChallengesScreenController> screen;
    QList<ChallengesState> states;
};

} // namespace

TEST(ChallengesTexts, EventsAndStatesHaveTheirTextForms) {
    EXPECT_EQ(toString(ChallengesEvent{ChallengesStarted{}}), "ChallengesEvent.started()");
    EXPECT_EQ(toString(ChallengesEvent{ChallengesClaimReward{42}}), "ChallengesEvent.claimReward(challengeId: 42)");
    EXPECT_EQ(ChallengesState::initial().toString(), "ChallengesState.initial()");
    EXPECT_EQ(ChallengesState::loading().toString(), "ChallengesState.loading()");
    EXPECT_EQ(ChallengesState::error("Challenge not found").toString(),
              "ChallengesState.error(message: Challenge not found)");
    Challenge c;
    c.id = 3;
    c.challengeKey = "watch_1h";
    EXPECT_EQ(ChallengesState::loaded({c}, {}).toString(),
              "ChallengesState.loaded(dailies: [" + c.toString() + "], weeklies: [])");
    // Equality goes by content and by which list holds the challenge. The tests below depend on it
    // when they compare states or search for one with indexOf.
    EXPECT_EQ(ChallengesState::loaded({c}, {}), ChallengesState::loaded({c}, {}));
    EXPECT_NE(ChallengesState::loaded({c}, {}), ChallengesState::loaded({}, {c}));
}

TEST_F(ChallengesBlocTest, ADayWithoutChallengesGetsThemThenOneLoadedStatePerChange) {
    startLoaded();
    // Drawing the day's challenges writes to the table while the bloc is starting, yet only
    // loading and one loaded state may come out, even after settling.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0), ChallengesState::loading());
    EXPECT_EQ(keysOf(bloc->state().dailies()), QStringList({"night_watch", "watch_live", "discover_channel"}));
    EXPECT_EQ(bloc->state().weeklies().size(), 2);
    for (const auto& w : bloc->state().weeklies()) EXPECT_EQ(w.type, ChallengeType::weekly);

    // A write that changes nothing the lists show brings no new state.
    const Challenge night = bloc->state().dailies().first();
    runTask(db->game().updateChallengeProgress(night.id, night.currentValue, night.isCompleted));
    settle();
    EXPECT_EQ(states.size(), 2);

    // One change of one list: one new state.
    runTask(db->game().updateChallengeProgress(night.id, 3, false));
    settle();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states.back().dailies().first().currentValue, 3);

    // A session for content seen for the first time completes "discover_channel" (target 1).
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, true, 5));
    settle();
    const Challenge* discover = find("discover_channel");
    ASSERT_TRUE(discover);
    EXPECT_TRUE(discover->isCompleted);
    EXPECT_FALSE(discover->isClaimed);
    // The last argument of the recorded session, 5, is what the live challenge gains from 0.
    EXPECT_EQ(find("watch_live")->currentValue, 5);
}

TEST_F(ChallengesBlocTest, TwoClaimsSentTogetherAddTheRewardOnceEvenWhileStarting) {
    startLoaded();
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, true, 5));
    settle();
    // Copied rather than kept as a pointer, because the restart below replaces the lists it would
    // point into.
    const Challenge discover = *find("discover_channel");
    ASSERT_TRUE(discover.isCompleted);
    const qint64 before = xp();

    bloc->add(ChallengesClaimReward{discover.id});
    // The restart sits between the two claims, so the second one may meet a bloc that is loading
    // again.
    bloc->add(ChallengesStarted{});
    bloc->add(ChallengesClaimReward{discover.id});
    int ended = 0;
    // Connecting after the three add() calls still catches both ends only because claims finish
    // later, from the event loop. The lambda refers to locals, so both claims must have ended
    // before the test body returns.
    QObject::connect(bloc.get(), &ChallengesBloc::claimEnded, bloc.get(), [&](qint64 id) {
        EXPECT_EQ(id, discover.id);
        ++ended;
    });
    // Two ended claims are not enough, since the restart passes through loading and the lists are
    // read right after.
    ASSERT_TRUE(spinUntil([&] { return ended == 2 && bloc->state().kind() == ChallengesState::Kind::loaded; }));
    settle();
    EXPECT_EQ(xp(), before + discover.rewardAmount);
    ASSERT_TRUE(find("discover_channel"));
    EXPECT_TRUE(find("discover_channel")->isClaimed);
}

TEST_F(ChallengesBlocTest, RefusedClaimsChangeNothingAndGiveTheButtonBack) {
    screen = std::make_unique<ChallengesScreenController>();
    // The controller gets the fixture's own bloc, so its states still land in the recorded list.
    // The dependencies have to be set before start().
    screen->setDependencies({bloc});
    screen->start();
    ASSERT_TRUE(spinUntil([&] { return screen->status() == LoadStatus::Success; }));
    settle();
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, true, 5));
    settle();
    const qint64 id = find("discover_channel")->id;
    auto claimingOf = [&](int row) {
        return screen->dailies()->data(screen->dailies()->index(row), ChallengeListModel::ClaimingRole).toBool();
    };
    // The row is looked up once and reused to the end, which relies on the model keeping the order
    // of the bloc's dailies.
    const int row = int(keysOf(bloc->state().dailies()).indexOf("discover_channel"));

    // The tap disables the button until the claim is handled, and a second tap meanwhile sends nothing.
    screen->claim(id);
    EXPECT_TRUE(claimingOf(row));
    screen->claim(id);
    ASSERT_TRUE(spinUntil([&] { return !claimingOf(row); }));
    settle();
    ASSERT_TRUE(find("discover_channel")->isClaimed);
    const qint64 afterClaim = xp();

    // Already claimed (returns 0), unknown, and expired meanwhile ("Challenge not found").
    const qint64 expired = addChallenge("watch_1h", 60, "daily", 60, true);
    // An expiry of 0 lies far before the fixture's date, so this completed challenge can no longer
    // be claimed although its row still exists.
    runTask(db->customStatement("UPDATE challenges SET expires_at = 0 WHERE id = " + QByteArray::number(expired)));
    settle();
    // Taken after settling, so that the states caused by adding and expiring the row are not
    // blamed on the refused claims.
    const int statesBefore = int(states.size());
    int ended = 0;
    QObject::connect(bloc.get(), &ChallengesBloc::claimEnded, bloc.get(), [&] { ++ended; });
    for (const qint64 refused : {id, qint64(9999), expired}) {
        SCOPED_TRACE(refused);
        const int endedBefore = ended;
        screen->claim(refused);
        // A refused claim must still emit claimEnded, which is what gives the button back.
        ASSERT_TRUE(spinUntil([&] { return ended == endedBefore + 1; }));
        EXPECT_FALSE(claimingOf(row));
        settle();
    }
    EXPECT_EQ(xp(), afterClaim);
    // A refusal must not surface as an error state either, since that would replace the lists on
    // screen.
    EXPECT_EQ(int(states.size()), statesBefore);
    EXPECT_EQ(screen->status(), LoadStatus::Success);
}

TEST_F(ChallengesBlocTest, AFailedDrawShowsTheErrorAndRetryFollowsTheListsAgain) {
    // Renaming the table makes statements on it fail, and renaming it back undoes the failure
    // without losing rows.
    runTask(db->customStatement("ALTER TABLE challenges RENAME TO challenges_away"));
    LogCapture log;
    bloc->add(ChallengesStarted{});
    ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == ChallengesState::Kind::error; }));
    EXPECT_EQ(bloc->state().message(), S::of()->failureUnknown()) << "the statement stays out of sight";
    EXPECT_TRUE(log.lines().join('\n').contains("challenges")) << "and goes to the log";
    EXPECT_EQ(states.size(), 2);

    runTask(db->customStatement("ALTER TABLE challenges_away RENAME TO challenges"));
    states.clear();
    startLoaded();
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0), ChallengesState::loading());
    EXPECT_EQ(bloc->state().dailies().size(), 3);

    // A retry while loaded replaces the subscription: the old one brings nothing after the new loading.
    states.clear();
    // Deliberately not settled: the old subscription may still have this change to deliver when
    // the restart is handled.
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, false, 7));
    bloc->add(ChallengesStarted{});
    ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == ChallengesState::Kind::loaded; }));
    settle();
    // One state from the old subscription may precede loading, so its place is searched for. With
    // loaded, loading, loaded the index is 1 and the size must be 3; without the early one they
    // are 0 and 2.
    const int loadingAt = int(states.indexOf(ChallengesState::loading()));
    ASSERT_GE(loadingAt, 0);
    EXPECT_EQ(states.size(), loadingAt + 2);
    EXPECT_EQ(find("watch_live")->currentValue, 7);

    // A closed controller stops following.
    bloc->close();
    // Counted right after closing; the session below changes the table and would add a state if
    // the bloc still listened.
    const int statesBefore = int(states.size());
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, false, 7));
    settle();
    EXPECT_EQ(states.size(), statesBefore);
}
