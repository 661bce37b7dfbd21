/*
 * Tests the season bloc and its screen controller together over the real season service and
 * database. XP is written through the service, the screen or the bloc is asked to load or claim,
 * and the results are read from the emitted states, the tier model's roles and the stored
 * progress. Every claim is expected to end with claimEnded, granted or not, and the tests use that
 * count to know when to look. Tests that count states clear the list first.
 */
#include "core/gamification/game_fixture.h"

#include "l10n/s.h"
#include "support/log_capture.h"

#include "core/gamification/season_catalog.h"
#include "features/season/presentation/season_bloc.h"
#include "features/season/presentation/season_screen_controller.h"
#include "shared/load_status.h"

namespace {

// The season screen's controller and its screen side over the real service and database.
class SeasonBlocTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        bloc = std::make_shared<SeasonBloc>(season);
        // Both connections are made before anything starts, so the list begins with loading and no
        // ended claim is missed.
        QObject::connect(bloc.get(), &SeasonBloc::stateChanged, bloc.get(),
                         [this](const SeasonState& s) { states.append(s); });
        QObject::connect(bloc.get(), &SeasonBloc::claimEnded, bloc.get(), [this] { ++claimsEnded; });
        screen = std::make_unique<SeasonScreenController>();
        screen->setDependencies({bloc});
    }
    void TearDown() override {
        screen.reset();
        bloc.reset();
        GameTest::TearDown();
    }

    void startLoaded() {
        screen->start();
        ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == SeasonState::Kind::loaded; }));
    }
    // Waits for exactly one more ended claim, so no other claim may be under way when this is
    // called. Refused claims end too, which makes it usable for them.
    void claim(int tier) {
        const int before = claimsEnded;
        screen->claim(tier);
        ASSERT_TRUE(spinUntil([&] { return claimsEnded == before + 1; }));
        drainEvents();
    }
    // Tiers count from 1 and rows from 0. Tier 31 therefore asks for row 30, past the thirty rows,
    // and reads as false.
    QVariant role(int tier, int role) const { return screen->tiers()->data(screen->tiers()->index(tier - 1), role); }
    bool unlocked(int tier) const { return role(tier, TierListModel::UnlockedRole).toBool(); }
    bool claimed(int tier) const { return role(tier, TierListModel::ClaimedRole).toBool(); }

    std::shared_ptr<SeasonBloc> bloc;
    std::unique_ptr<SeasonScreenController> screen;
    QList<SeasonState> states;
    int claimsEnded = 0;
};

} // namespace

TEST(SeasonTexts, EventsAndStatesHaveTheirTextForms) {
    EXPECT_EQ(toString(SeasonEvent{SeasonStarted{}}), "SeasonEvent.started()");
    EXPECT_EQ(toString(SeasonEvent{SeasonClaimTier{7}}), "SeasonEvent.claimTier(tier: 7)");
    EXPECT_EQ(SeasonState::initial().toString(), "SeasonState.initial()");
    EXPECT_EQ(SeasonState::loading().toString(), "SeasonState.loading()");
    EXPECT_EQ(SeasonState::error("disque plein").toString(), "SeasonState.error(message: disque plein)");
    SeasonProgress p;
    p.seasonId = "season_1";
    const Season& s = SeasonCatalog::season1();
    EXPECT_EQ(SeasonState::loaded(s, p).toString(),
              "SeasonState.loaded(season: " + s.toString() + ", progress: " + p.toString() + ")");
}

TEST_F(SeasonBlocTest, AFreshProgressShowsTierZeroAndEveryTierLocked) {
    startLoaded();
    // Loading and loaded only: a season without any progress is a normal result, not an error.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0), SeasonState::loading());
    EXPECT_EQ(bloc->state().season(), SeasonCatalog::season1());
    EXPECT_EQ(screen->status(), LoadStatus::Success);
    EXPECT_EQ(screen->currentTier(), 0);
    EXPECT_EQ(screen->tierCount(), 30);
    EXPECT_EQ(screen->currentXp(), 0);
    EXPECT_EQ(screen->progressFraction(), 0.0);
    ASSERT_EQ(screen->tiers()->count(), 30);
    for (int t = 1; t <= 30; ++t) EXPECT_FALSE(unlocked(t)) << t;
}

TEST_F(SeasonBlocTest, ReachedTiersAreClaimedOnceAndAnXpTierAddsNoXp) {
    runTask(season->addXp(260));
    startLoaded();
    EXPECT_EQ(screen->currentTier(), 2);
    EXPECT_EQ(screen->currentXp(), 260);
    // Tier 2 is reached at 250 XP and the next at 400, so 260 XP is 10 into a span of 150.
    EXPECT_DOUBLE_EQ(screen->progressFraction(), 10.0 / 150.0);
    for (int t = 1; t <= 30; ++t) EXPECT_EQ(unlocked(t), t <= 2) << t;

    // Tier 2 (a pet), sent twice at once: granted once, one new state.
    states.clear();
    screen->claim(2);
    // The claiming mark is set within the call, before the event loop has run.
    EXPECT_TRUE(role(2, TierListModel::ClaimingRole).toBool());
    // Sent straight to the bloc, past the screen, so the bloc itself has to cope with the repeat.
    bloc->add(SeasonClaimTier{2});
    ASSERT_TRUE(spinUntil([&] { return claimsEnded == 2; }));
    drainEvents();
    EXPECT_EQ(states.size(), 1);
    EXPECT_TRUE(claimed(2));
    EXPECT_FALSE(role(2, TierListModel::ClaimingRole).toBool());
    EXPECT_FALSE(claimed(1));
    EXPECT_TRUE(unlocked(1));

    // Tier 1 is an "xp" tier: claimed, the XP stays.
    claim(1);
    EXPECT_TRUE(claimed(1));
    EXPECT_EQ(screen->currentXp(), 260);
    EXPECT_EQ(runTask(season->getProgress()).currentXp, 260);
    // Tiers are kept in the order they were claimed, not sorted.
    EXPECT_EQ(bloc->state().progress().claimedTiers, QList<int>({2, 1}));

    // Refused: already claimed, not reached, not a tier. Nothing is emitted and the buttons come back.
    states.clear();
    // One tier for each reason to refuse: claimed above, beyond the 260 XP, and past the last
    // tier.
    for (const int tier : {2, 3, 31}) {
        SCOPED_TRACE(tier);
        claim(tier);
        EXPECT_FALSE(role(tier, TierListModel::ClaimingRole).toBool());
    }
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(SeasonBlocTest, ClaimsWaitForTheLoadedStateAndTheTopTierUnlocksAll) {
    runTask(season->addXp(40000));
    // Not loaded yet: the claim does nothing.
    bloc->add(SeasonClaimTier{1});
    // The claim still ends although nothing was granted, so a waiting button would be released.
    ASSERT_TRUE(spinUntil([&] { return claimsEnded == 1; }));
    // Read from the service, because the bloc has no progress to show before it is loaded.
    EXPECT_TRUE(runTask(season->getProgress()).claimedTiers.isEmpty());

    startLoaded();
    EXPECT_EQ(screen->currentTier(), 30);
    // With no further tier to work towards, the fraction stays full instead of measuring the
    // surplus XP.
    EXPECT_EQ(screen->progressFraction(), 1.0);
    for (int t = 1; t <= 30; ++t) EXPECT_TRUE(unlocked(t)) << t;
}

TEST_F(SeasonBlocTest, AFailingReadShowsTheErrorAndRetryLoads) {
    runTask(db->customStatement("ALTER TABLE season_progress_table RENAME TO season_away"));
    // Starts capturing before the read, so the failed statement's log line is caught.
    LogCapture log;
    screen->start();
    ASSERT_TRUE(spinUntil([&] { return screen->status() == LoadStatus::Error; }));
    EXPECT_EQ(screen->errorMessage(), S::of()->failureUnknown()) << "the statement stays out of sight";
    EXPECT_TRUE(log.lines().join('\n').contains("season_progress_table")) << "and goes to the log";

    runTask(db->customStatement("ALTER TABLE season_away RENAME TO season_progress_table"));
    states.clear();
    // The bloc is in its error state here, so this wait can only end through a new successful
    // read.
    startLoaded();
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0), SeasonState::loading());
    // The old message has to go once loading succeeds.
    EXPECT_TRUE(screen->errorMessage().isEmpty());
}
