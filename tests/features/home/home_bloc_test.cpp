/*
 * Checks the states the home bloc emits, with a database and lock behind it and without a user
 * interface. A test seeds rows, adds HomeStarted and waits for a ready or error state; later
 * changes to rows or to the lock arrive as further states. Recommendations take a separate path:
 * each run records a call in gates.calls with its exclusions and preferred categories, and the
 * test decides when that call answers. Rows and locks must be set before the bloc starts, unless
 * the test is about following a change.
 */
#include "home_test_support.h"
#include "core/database/live_queries.h"

#include "l10n/s.h"
#include "support/hidden_ids.h"
#include "support/log_capture.h"

#include "core/demo/demo_data.h"

namespace {

using Kind = HomeState::Kind;

TEST_F(HomeTest, NothingWatchedGivesThreeEmptyLists) {
    addChannel("c1", "Arte", std::nullopt);
    // Position 0 keeps the movie out of both movie lists: its 8.0 would be enough to be featured,
    // but it has not been started.
    addMovie("m1", 0, 8.0);
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    const HomeState& s = bloc->state();
    EXPECT_FALSE(s.isDemoMode());
    EXPECT_TRUE(s.continueWatching().isEmpty());
    EXPECT_TRUE(s.recentChannels().isEmpty());
    EXPECT_TRUE(s.featuredVod().isEmpty());
    // The loading phase is not recorded as a state of its own, so the first entry is already the
    // result.
    EXPECT_EQ(states.first().kind(), Kind::ready) << "the first state after loading is ready";
    EXPECT_TRUE(s.toString().startsWith("HomeState.ready(isDemoMode: false, continueWatching: []"));
}

TEST_F(HomeTest, InProgressAndFeaturedFollowPositionAndRating) {
    // One second short of the limit. Despite the best rating it is absent from the featured list
    // too: that list also needs a position over 60 s.
    addMovie("at60", 60, 9.0);
    addMovie("at61", 61, 7.0);
    addMovie("low", 900, 6.9);
    addMovie("none", 1200);
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    const HomeState& s = bloc->state();
    EXPECT_EQ(ids(s.continueWatching()), (QStringList{"none", "low", "at61"})) << "over 60 s, largest first";
    EXPECT_EQ(ids(s.featuredVod()), QStringList{"at61"}) << "7.0 is featured, 6.9 and no rating are not";
    ASSERT_FALSE(s.continueWatching().isEmpty());
    EXPECT_EQ(s.continueWatching().first().plot, std::optional<QString>("Intrigue"));
    // The same movie at61 is in both lists, but the featured copy is lighter: neither plot nor
    // duration is filled.
    EXPECT_EQ(s.featuredVod().first().plot, std::nullopt) << "a featured poster carries no plot";
    EXPECT_EQ(s.featuredVod().first().durationSecs, std::nullopt);
}

TEST_F(HomeTest, ListsAreCappedAndRecentChannelsComeNewestFirstThenByName) {
    // Positions run from 100 to 113 with equal ratings, so m13 leads. Fourteen rows exceed both
    // caps, 10 and 6.
    for (int i = 0; i < 14; ++i) addMovie(QStringLiteral("m%1").arg(i, 2, 10, QChar('0')), 100 + i, 8.0);
    const QDateTime t = clock->now();
    // Names run backwards from L to A, and i / 2 gives neighbours the same minute. c0 is "Chaîne
    // L" and c1 "Chaîne K" at the same time, so c1 comes first. The oldest pair, c10 and c11,
    // falls past the cap of 10.
    for (int i = 0; i < 12; ++i)
        addChannel(QStringLiteral("c%1").arg(i), QStringLiteral("Chaîne %1").arg(QChar('L' - i)),
                   t.addSecs(-60 * (i / 2)));
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    const HomeState& s = bloc->state();
    EXPECT_EQ(s.continueWatching().size(), 10);
    EXPECT_EQ(s.featuredVod().size(), 6);
    EXPECT_EQ(s.featuredVod().first().id, "m13");
    // Pairs share a time: the one whose name sorts first comes first.
    EXPECT_EQ(ids(s.recentChannels()), (QStringList{"c1", "c0", "c3", "c2", "c5", "c4", "c7", "c6", "c9", "c8"}));
}

TEST_F(HomeTest, WatchingAChannelPutsItFirstInANewReadyState) {
    addChannel("a", "Arte", clock->now().addSecs(-3600));
    addChannel("b", "BFM", std::nullopt);
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(ids(bloc->state().recentChannels()), QStringList{"a"});
    // Counts the states so far, so that a duplicate emission after the update is caught and not
    // just the right final list.
    const int before = int(states.size());
    clock->setNow(clock->now().addSecs(60));
    runTask(db->live().updateChannelLastWatched("b"));
    ASSERT_TRUE(waitFor([](const HomeState& s) { return s.recentChannels().size() == 2; }));
    EXPECT_EQ(ids(bloc->state().recentChannels()), (QStringList{"b", "a"}));
    EXPECT_EQ(int(states.size()), before + 1) << "one new ready state, no repeat of an equal one";
}

TEST_F(HomeTest, DemoModeShowsTheDemoCatalogue) {
    signInDemo();
    addMovie("m1", 600, 9.0);
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    const HomeState& s = bloc->state();
    EXPECT_TRUE(s.isDemoMode());
    EXPECT_EQ(s.recentChannels().size(), 6) << "even with nothing watched";
    EXPECT_EQ(s.recentChannels(), DemoData::liveChannels().mid(0, 6));
    EXPECT_EQ(s.featuredVod(), DemoData::vodItems().mid(0, 6));
    // Computed from the demo catalogue itself, in its order. A position above 0 is enough here,
    // without the 60 s limit of the database lists.
    QStringList resumed;
    for (const auto& item : DemoData::vodItems())
        if (item.lastPosition > 0) resumed << item.id;
    EXPECT_EQ(ids(s.continueWatching()), resumed);
    EXPECT_FALSE(ids(s.continueWatching()).contains("m1")) << "the database rows are not used";
}

TEST_F(HomeTest, ALockedCategoryIsAbsentWhileLockedAlsoFromAnOpenHome) {
    addMovie("kids", 600, 8.0, "kids");
    addMovie("adult", 900, 8.0, "adult");
    addChannel("c1", "Arte", clock->now().addSecs(-60), "news");
    addChannel("c2", "Nuit", clock->now().addSecs(-30), "adult");
    // Two separate rules are at work: "news" is hidden from the start, while "adult" disappears
    // only once the lock is on.
    hideCategories(*prefs, {"news"});
    runTask(parental->setLockedCategories({"adult"}));
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(ids(bloc->state().continueWatching()), (QStringList{"adult", "kids"})) << "unlocked: shown";
    EXPECT_EQ(ids(bloc->state().recentChannels()), QStringList{"c2"}) << "a hidden category never shows";
    // One request for this run. Its exclusions hold the hidden category alone, as the lock is
    // still open.
    ASSERT_EQ(gates.calls.size(), 1u);
    EXPECT_EQ(gates.calls[0]->excluded, QSet<QString>{"news"});

    runTask(parental->setPIN("1234")); // locks
    ASSERT_TRUE(parental->isLocked());
    ASSERT_TRUE(waitFor([this](const HomeState& s) { return ids(s.continueWatching()) == QStringList{"kids"}; }))
        << "the open home loads again";
    // c1 is hidden and c2 is now locked, so nothing is left.
    EXPECT_TRUE(bloc->state().recentChannels().isEmpty());
    ASSERT_EQ(gates.calls.size(), 2u);
    EXPECT_EQ(gates.calls[1]->excluded, (QSet<QString>{"news", "adult"})) << "the recommendations too";

    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    EXPECT_TRUE(waitFor([this](const HomeState& s) { return s.continueWatching().size() == 2; }));
}

TEST_F(HomeTest, SectionsThatArriveLateGiveAReadyStateOfTheirOwn) {
    addMovie("m1", 600, 8.0);
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(bloc->state().recommendations().isEmpty());
    ASSERT_EQ(gates.calls.size(), 1u);
    // Answers the first call after the ready state is out: slow recommendations must not hold back
    // the lists.
    gates.open(0, {section("Pour toi", {"x1"})});
    ASSERT_TRUE(waitFor([](const HomeState& s) { return s.recommendations().size() == 1; }));
    EXPECT_EQ(ids(bloc->state().continueWatching()), QStringList{"m1"}) << "the lists stay as they were";

    // A later change of the lists keeps the rows.
    addMovie("m2", 900);
    ASSERT_TRUE(waitFor([](const HomeState& s) { return s.continueWatching().size() == 2; }));
    EXPECT_EQ(bloc->state().recommendations().size(), 1);
}

TEST_F(HomeTest, ARetryDropsTheOldRunsLateSections) {
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    bloc->add(HomeStarted{});
    // The second run has to have made its own request before the first one is answered; otherwise
    // the old answer would not be late.
    ASSERT_TRUE(spinUntil([&] { return gates.calls.size() == 2; }));
    drainEvents();
    gates.open(0, {section("Ancienne", {"old"})});
    drainEvents();
    EXPECT_TRUE(bloc->state().recommendations().isEmpty()) << "the first run's rows come too late";
    gates.open(1, {section("Nouvelle", {"new"})});
    ASSERT_TRUE(waitFor([](const HomeState& s) { return s.recommendations().size() == 1; }));
    EXPECT_EQ(bloc->state().recommendations().first().title, "Nouvelle");

    // After closing, a new movie in progress would normally give a new state. The events are run
    // so that a subscription left alive would show itself.
    bloc->close();
    addMovie("m1", 600);
    drainEvents(20);
    EXPECT_TRUE(bloc->state().continueWatching().isEmpty()) << "a closed controller follows nothing";
}

TEST_F(HomeTest, PreferredCategoriesComeFromTheViewersGenres) {
    SubProfile viewer;
    viewer.id = 1;
    viewer.name = QStringLiteral("Léa");
    viewer.genrePreferences = {QStringLiteral("action")};
    subProfiles->setActive(viewer);
    vod->categories = {{"v1", "Action & Aventure"}, {"v2", "Drame"}, {"shared", "Action VOD"}};
    series->categories = {{"s1", "Séries action"}, {"shared", "Autre nom"}};
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitReady());
    ASSERT_EQ(gates.calls.size(), 1u);
    // The genre "action" matches inside names whatever the case: v1, shared and s1, with movie
    // categories before series. "shared" is matched by its movie name alone and is listed once.
    EXPECT_EQ(gates.calls[0]->preferred, (QStringList{"v1", "shared", "s1"}));

    series->failCategories = true;
    bloc->add(HomeStarted{});
    ASSERT_TRUE(spinUntil([&] { return gates.calls.size() == 2; }));
    // The movie categories could still be read, yet their matches are dropped as well. The failure
    // does not touch the lists, which stay ready.
    EXPECT_TRUE(gates.calls[1]->preferred.isEmpty()) << "a failing category read leaves the list empty";
    EXPECT_EQ(bloc->state().kind(), Kind::ready);
}

TEST_F(HomeTest, AFailedReadShowsTheErrorAndARetryRecovers) {
    runTask(db->customStatement("ALTER TABLE channels RENAME TO kept_aside"));
    // Must exist before the bloc starts, to catch the line written when the read fails.
    LogCapture log;
    makeBloc()->add(HomeStarted{});
    ASSERT_TRUE(waitFor([](const HomeState& s) { return s.kind() == Kind::error; }));
    EXPECT_EQ(bloc->state().message(), S::of()->failureUnknown()) << "the statement stays out of sight";
    EXPECT_TRUE(log.lines().join('\n').contains("channels")) << "and goes to the log";
    runTask(db->customStatement("ALTER TABLE kept_aside RENAME TO channels"));
    // The same bloc is started again: an error state does not end it.
    bloc->add(HomeStarted{});
    EXPECT_TRUE(waitReady());
}

} // namespace
