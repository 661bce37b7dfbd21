/*
 * Exercises season progress over a real database: reading it, adding experience and claiming
 * tiers, one call at a time and overlapping. Progress is a single row with the experience, the
 * reached tier and the claimed tiers as JSON text. addXp moves the tier along with the experience;
 * claimTier checks the reached tier, appends to the text and grants the tier's cosmetic, if it has
 * one. Tests that need a given starting point write the row directly through store().
 */
#include "game_fixture.h"
#include "core/database/game_queries.h"

#include "core/gamification/season_catalog.h"

class SeasonServiceTest : public GameTest {
protected:
    // Creates the row first so that both updates have one to change. The values go in as given:
    // the tier is not derived from xp and the text is not checked, which lets tests store
    // malformed claims.
    void store(qint64 xp, qint64 tier, const QString& claimed = "[]") {
        runTask(db->game().getOrCreateSeasonProgress());
        runTask(db->game().updateSeasonXp(xp, tier));
        runTask(db->game().updateClaimedTiers(claimed));
    }
    // Reads the raw text past the service's parser, so the exact form and order are visible. The
    // row must already exist, as the result is dereferenced.
    QString storedClaims() { return runTask(db->game().getSeasonProgress())->claimedTiers; }
};

TEST_F(SeasonServiceTest, AFreshProgressIsMadeOnFirstRead) {
    // Uses the real time, not the fixture's fake clock, because startedAt follows the system
    // clock; two seconds of slack are left on either side.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const SeasonProgress p = runTask(season->getProgress());
    EXPECT_EQ(p.seasonId, "season_1");
    EXPECT_EQ(p.currentXp, 0);
    EXPECT_EQ(p.currentTier, 0);
    EXPECT_TRUE(p.claimedTiers.isEmpty());
    EXPECT_GE(p.startedAt, before);
    EXPECT_LE(p.startedAt, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(runTask(season->getProgress()), p);
    EXPECT_EQ(runTask(db->selectAll<SeasonProgressData>()).size(), 1);
}

TEST_F(SeasonServiceTest, ClaimedTiersReadAsAJsonListOfIntegersOrNothing) {
    // Parsing is all or nothing: "[1,\"2\"]" yields no tiers, not just tier 1. Bad text reads as
    // nothing claimed, without an error, and a valid list keeps its stored order.
    const QList<std::pair<QString, QList<int>>> cases{
        {"[3,1]", {3, 1}}, {"", {}}, {"{\"a\":1}", {}}, {"not json", {}}, {"[1,\"2\"]", {}}, {"[1.5]", {}},
    };
    for (const auto& [text, tiers] : cases) {
        SCOPED_TRACE(text.toStdString());
        store(0, 0, text);
        EXPECT_EQ(runTask(season->getProgress()).claimedTiers, tiers);
    }
}

TEST(SeasonFraction, RunsFromTheReachedTierToTheNext) {
    struct Case {
        int tier;
        qint64 xp;
        double fraction;
    };
    // Tier 29 runs from 35000 to 40000, so 37500 gives 2500 / 5000 = 0.5. Experience outside the
    // tier's range is clamped to 0 or 1, and the top tier is full whatever the experience.
    const QList<Case> cases{{0, 0, 0.0},      {0, 50, 0.5},     {0, 150, 1.0}, {2, 325, 0.5},
                            {29, 37500, 0.5}, {30, 40000, 1.0}, {30, 0, 1.0},  {5, 100, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tier) + " / " + std::to_string(c.xp));
        EXPECT_DOUBLE_EQ(
            SeasonService::progressFraction({.seasonId = "season_1", .currentXp = c.xp, .currentTier = c.tier}),
            c.fraction);
    }
}

TEST_F(SeasonServiceTest, XpRaisesTheTierAtExactThresholdsAndStopsAtTheTop) {
    struct Step {
        qint64 amount;
        qint64 xp;
        int tier;
    };
    // The steps add up on one row: 260 + 140 = 400, + 39599 = 39999, and one more point reaches
    // tier 30. A single gain may cross several tiers, as 260 does; experience keeps growing after
    // the last one.
    const QList<Step> steps{{0, 0, 0},          {-5, 0, 0},     {260, 260, 2},     {140, 400, 3},
                            {39599, 39999, 29}, {1, 40000, 30}, {10000, 50000, 30}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.amount);
        const SeasonProgress returned = runTask(season->addXp(s.amount));
        EXPECT_EQ(runTask(db->selectAll<SeasonProgressData>()).size(), 1);
        EXPECT_EQ(returned.currentXp, s.xp);
        EXPECT_EQ(returned.currentTier, s.tier);
        EXPECT_EQ(runTask(season->getProgress()), returned);
    }
}

TEST_F(SeasonServiceTest, OverlappingGainsLoseNothing) {
    // Session experience and claimed-challenge experience arriving together.
    const qint64 pet = addChallenge("watch_2h", 120, "daily", 120, true, "pet", "pet_fox", 100);
    std::vector<QCoro::Task<SeasonProgress>> gains;
    // QCoro tasks start when called, so all gains are under way before the first is awaited. If
    // each read the total and wrote it back unguarded, some would overwrite others.
    for (int i = 0; i < 20; ++i) gains.push_back(season->addXp(13));
    auto recording = stats->recordSession("ch1", "", 25 * 60, "live");
    // The coroutine reaches this through the lambda object, so the lambda must stay alive until
    // the task has finished.
    auto claim = [this](qint64 id) -> QCoro::Task<> {
        const qint64 amount = co_await challenges->claimReward(id);
        co_await season->addXp(amount);
    };
    auto claimed = claim(pet);
    for (auto& g : gains) runTask(std::move(g));
    runTask(std::move(recording));
    runTask(std::move(claimed));
    const SeasonProgress p = runTask(season->getProgress());
    // 260 from the gains, 2 from the 25-minute session and 100 from the claim make 362, still
    // short of tier 3 at 400.
    EXPECT_EQ(p.currentXp, 20 * 13 + 2 + 100);
    EXPECT_EQ(p.currentTier, 2);
}

TEST_F(SeasonServiceTest, TiersAreClaimedOnceInClaimOrderWithTheirCosmetic) {
    store(2100, 9);
    // Owned beforehand with source "challenge", so the final rows show that a later season grant
    // does not rewrite the source.
    runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert("effect", "effect_sparkle", "challenge")));
    struct Claim {
        int tier;
        bool claimed;
        const char* stored;
    };
    // Run in order on the same row: tier 10 is not reached yet, the second claim of 2 changes
    // nothing, and 1 lands after 2 because claims are appended, not sorted.
    const QList<Claim> claims{
        {10, false, "[]"},  {2, true, "[2]"},     {2, false, "[2]"},
        {1, true, "[2,1]"}, {3, true, "[2,1,3]"}, {9, true, "[2,1,3,9]"},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(runTask(season->claimTier(c.tier)), c.claimed);
        EXPECT_EQ(storedClaims(), c.stored);
    }
    // Tier 1 ("xp") granted nothing and added nothing; the owned effect stayed one row; the unknown frame id
    // is stored as it is.
    EXPECT_EQ(runTask(season->getProgress()).currentXp, 2100);
    QStringList rows;
    for (const auto& o : owned()) rows << o.cosmeticType + "/" + o.cosmeticId + "/" + o.source;
    EXPECT_EQ(rows, QStringList({"effect/effect_sparkle/challenge", "pet/pet_cat/season", "frame/frame_neon/season"}));

    // A tier that does not exist throws, unlike one not yet reached, which only returns false.
    try {
        runTask(season->claimTier(0));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), "Tier 0 not found"); }
}

TEST_F(SeasonServiceTest, OverlappingClaimsOfOneTierGrantOnce) {
    store(850, 5);
    std::vector<QCoro::Task<bool>> claims;
    // All three claims are started before any result is taken. The wins are counted because it
    // does not matter which claim succeeds.
    for (int i = 0; i < 3; ++i) claims.push_back(season->claimTier(5));
    int won = 0;
    for (auto& c : claims) won += runTask(std::move(c)) ? 1 : 0;
    EXPECT_EQ(won, 1);
    EXPECT_EQ(storedClaims(), "[5]");
    EXPECT_EQ(owned().size(), 1);
}
