/*
 * Drives a FavoritesBloc over a real database file and in-memory preferences, and compares the
 * states it emits with the lists expected on screen. A test stores rows and ratings first, then
 * calls start(), which records each emitted state in `states`. For a later change it notes
 * states.size(), makes the change and passes that index to nextSuccess(), so that an earlier
 * success cannot end the wait. Favourites come from database watches, ratings from preference
 * keys, and the parental lock filters both. The last test runs the same path over the demo
 * catalogue.
 */
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/favorites/data/favorites_repository_impl.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"

#include "favorites_test_support.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "l10n/s.h"
#include "support/gallery_seeder.h"
#include "support/log_capture.h"

namespace {

using K = FavoritesState::Kind;

QStringList ids(const QList<Channel>& items) {
    QStringList out;
    for (const auto& i : items) out << i.id;
    return out;
}
QStringList ids(const QList<VodItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.id;
    return out;
}
QStringList ids(const QList<Series>& items) {
    QStringList out;
    for (const auto& i : items) out << i.id;
    return out;
}
// Packs type, id and value into one string, so a single list comparison checks content and order:
// the movie 12_3 rated 2 becomes "vod:12_3=2".
QStringList rated(const QList<RatedContent>& items) {
    QStringList out;
    for (const auto& r : items) out << r.type + ":" + r.id + "=" + QString::number(r.rating);
    return out;
}

class FavoritesBlocTest : public CatalogueDbTest {
protected:
    // The bloc goes first, so the base class drains events and drops its database handle with no
    // bloc left listening. `states` is also declared after `bloc` and would be destroyed before
    // it, leaving the recording lambda with a dead list.
    void TearDown() override {
        bloc.reset();
        CatalogueDbTest::TearDown();
    }
    // Connects before adding the event, so no state that FavoritesStarted causes can be missed.
    // Rows, ratings and locks that the first success should reflect must be stored before this
    // call.
    void start() {
        bloc = std::make_unique<FavoritesBloc>(std::make_shared<FavoritesRepositoryImpl>(db, prefs), prefs, parental);
        QObject::connect(bloc.get(), &FavoritesBloc::stateChanged, [this](const FavoritesState& s) { states << s; });
        bloc->add(FavoritesStarted{});
    }
    // Waits for a success state after `from` states were seen.
    const FavoritesState& nextSuccess(qsizetype from) {
        EXPECT_TRUE(spinUntil([&] {
            // Looks through the recorded states from the given index, so a success that was
            // quickly followed by another state still ends the wait.
            for (qsizetype i = from; i < states.size(); ++i)
                if (states[i].isSuccess()) return true;
            return false;
        }));
        // Hands back the bloc's current state rather than the recorded one that ended the wait, so
        // it can be newer than that one.
        return bloc->state();
    }
    // Lets every watch and load in flight come back.
    void settle() {
        // The profiles themselves are not used: the query is run to its end to give earlier
        // database work time to finish, and the drain then delivers the results. The second round
        // covers loads that the first drain set off.
        runTask(db->providerProfiles().getProfiles());
        drainEvents();
        runTask(db->providerProfiles().getProfiles());
        drainEvents();
    }

    std::unique_ptr<FavoritesBloc> bloc;
    QList<FavoritesState> states;
};

// Keys have the form user_rating_<type>_<id>, and only the first "_" after the type separates, so
// the id 12_3 survives whole. Of the nine keys stored here four reach the state; each of the
// others breaks one rule.
TEST_F(FavoritesBlocTest, RatingKeysAreReadLikeTheThumbsWriteThemAndSortedByRating) {
    addMovie("12_3", "Underscored", "m");
    addMovie("m2", "Disliked", "m");
    addSeries("s1", "Liked", "s");
    addSeries("s2", "Meh", "s");
    // This series exists, so its text value alone keeps it out of the result.
    addSeries("s3", "Text rated", "s");
    prefs->setInt("user_rating_vod_12_3", 2); // the id keeps its "_"
    prefs->setInt("user_rating_vod_m2", -2);
    prefs->setInt("user_rating_series_s1", 1);
    prefs->setInt("user_rating_series_s2", -1);
    prefs->setString("user_rating_series_s3", "great"); // not an integer: skipped alone
    prefs->setInt("user_rating_vod", 2);                // three parts
    prefs->setInt("user_rating_episode_5", 2);          // another type
    prefs->setInt("user_rating_vod_", 2);               // empty id
    prefs->setInt("user_rating_vod_gone", 2);           // no such movie any more
    // Capturing begins before start(), because the unreadable rating is logged while the ratings
    // load.
    LogCapture log;

    start();
    const FavoritesState& state = nextSuccess(0);

    // Movies and series are sorted together by value, 2, 1, -1, -2, and not grouped by type or
    // left in the order they were stored.
    EXPECT_EQ(rated(state.ratedContents()), (QStringList{"vod:12_3=2", "series:s1=1", "series:s2=-1", "vod:m2=-2"}));
    EXPECT_EQ(state.ratedContents().first().name, "Underscored");
    EXPECT_EQ(state.ratedContents().first().coverUrl, std::optional<QString>("http://127.0.0.1:9/m12_3.jpg"));
    EXPECT_EQ(state.ratedContents().first().categoryId, "m");
    EXPECT_TRUE(prefs->contains("user_rating_vod_gone")) << "a rating of a missing title is kept";
    EXPECT_TRUE(log.lines().join("\n").contains("user_rating_series_s3"));
}

TEST_F(FavoritesBlocTest, NothingUntilTheThreeWatchesDeliveredThenEmptyListsAndTabChangesWhileLoadingIgnored) {
    start();
    bloc->add(FavoritesTabChanged{2}); // still loading
    EXPECT_EQ(bloc->state(), FavoritesState::loading());
    // The bloc was already in the loading state when the recorder was connected, so neither the
    // start nor the ignored tab change has emitted anything.
    EXPECT_TRUE(states.isEmpty());

    const FavoritesState& state = nextSuccess(0);
    // Three watches deliver but only one state comes out: the bloc holds back until it has all
    // three lists.
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(state, FavoritesState::success({}));
    EXPECT_EQ(state.selectedTab(), 0);
    EXPECT_EQ(state.toString(),
              "FavoritesState.success(channels: [], vodItems: [], series: [], selectedTab: 0, ratedContents: [])");
    EXPECT_EQ(FavoritesState::loading().toString(), "FavoritesState.loading()");
}

// The channel is starred straight in the database, without an event to the bloc, so the new list
// can only arrive through the watch.
TEST_F(FavoritesBlocTest, AFavouriteMadeElsewhereKeepsTheTabAndTheRatings) {
    addChannel("c1", "Zeta", "a");
    addChannel("c2", "Alpha", "a", true);
    addMovie("m1", "Movie", "m", true);
    addSeries("s1", "Show", "s", true);
    prefs->setInt("user_rating_vod_m1", 2);
    start();
    nextSuccess(0);
    bloc->add(FavoritesTabChanged{3});
    // Checked without running the event loop: a tab change takes effect within add().
    ASSERT_EQ(bloc->state().selectedTab(), 3);

    // Taken after the tab change, whose own success state would otherwise satisfy the wait below.
    const qsizetype seen = states.size();
    runTask(db->live().toggleChannelFavorite("c1", true));
    const FavoritesState& state = nextSuccess(seen);
    // Alpha (c2) comes before Zeta (c1) although c1 was stored first.
    EXPECT_EQ(ids(state.channels()), (QStringList{"c2", "c1"})) << "by name";
    EXPECT_EQ(ids(state.vodItems()), QStringList{"m1"});
    EXPECT_EQ(ids(state.series()), QStringList{"s1"});
    EXPECT_EQ(state.selectedTab(), 3);
    EXPECT_EQ(rated(state.ratedContents()), QStringList{"vod:m1=2"});
}

// Ratings live in the preferences, apart from the watched tables. The refresh event rereads them
// and must leave the favourite lists as they were.
TEST_F(FavoritesBlocTest, RefreshReadsTheRatingsAgainOverTheCurrentLists) {
    addMovie("m1", "Movie", "m", true);
    start();
    nextSuccess(0);
    EXPECT_TRUE(bloc->state().ratedContents().isEmpty());

    prefs->setInt("user_rating_vod_m1", 1);
    const qsizetype seen = states.size();
    bloc->add(FavoritesRefreshRatings{});
    const FavoritesState& state = nextSuccess(seen);
    EXPECT_EQ(rated(state.ratedContents()), QStringList{"vod:m1=1"});
    EXPECT_EQ(ids(state.vodItems()), QStringList{"m1"});
}

TEST_F(FavoritesBlocTest, AWatchFailingBeforeTheFirstListsShowsTheErrorAndARetryRecovers) {
    addSeries("s1", "Show", "s", true);
    // With the table renamed the series query fails while the channel and movie queries still
    // work, so one failing watch is enough for the error state.
    runTask(db->customStatement("ALTER TABLE series_items RENAME TO series_items_away"));
    LogCapture log;
    start();
    ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == K::error; }));
    EXPECT_EQ(bloc->state().message(), S::of()->failureUnknown()) << "the statement stays out of sight";
    EXPECT_TRUE(log.lines().join('\n').contains("series_items")) << "and goes to the log";

    runTask(db->customStatement("ALTER TABLE series_items_away RENAME TO series_items"));
    // The same event serves as the retry. It puts the bloc back to loading at once, which the next
    // line checks without waiting.
    bloc->add(FavoritesStarted{});
    EXPECT_EQ(bloc->state().kind(), K::loading);
    // Searching from 0 is right here, since the first attempt ended in an error and recorded no
    // success.
    const FavoritesState& state = nextSuccess(0);
    EXPECT_EQ(ids(state.series()), QStringList{"s1"});
}

// Category x is locked and holds one favourite of each kind plus a rated movie. The bloc gets no
// event when the lock changes; it has to follow the parental control by itself, in both
// directions.
TEST_F(FavoritesBlocTest, LockedCategoriesLeaveTheListsAndRatingsWhileLocked) {
    addChannel("c1", "Open", "a", true);
    addChannel("c2", "Adult", "x", true);
    addMovie("m1", "Open movie", "m", true);
    addMovie("m2", "Adult movie", "x", true);
    addSeries("s2", "Adult show", "x", true);
    prefs->setInt("user_rating_vod_m1", 2);
    prefs->setInt("user_rating_vod_m2", 1);
    lockCategories({"x"});
    ASSERT_TRUE(parental->isLocked());

    start();
    nextSuccess(0);
    // The first success may be followed by later results, so these are let in before checking that
    // no locked title slipped through.
    settle();
    EXPECT_EQ(ids(bloc->state().channels()), QStringList{"c1"});
    EXPECT_EQ(ids(bloc->state().vodItems()), QStringList{"m1"});
    EXPECT_TRUE(bloc->state().series().isEmpty());
    EXPECT_EQ(rated(bloc->state().ratedContents()), QStringList{"vod:m1=2"});

    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    // Waits for the ratings and the series together, as the two need not change in the same state.
    ASSERT_TRUE(
        spinUntil([&] { return bloc->state().ratedContents().size() == 2 && bloc->state().series().size() == 1; }));
    // "Adult" sorts before "Open", so the unlocked channel comes first.
    EXPECT_EQ(ids(bloc->state().channels()), (QStringList{"c2", "c1"}));

    parental->lockSession();
    ASSERT_TRUE(
        spinUntil([&] { return bloc->state().ratedContents().size() == 1 && bloc->state().series().isEmpty(); }));
    EXPECT_EQ(ids(bloc->state().channels()), QStringList{"c1"});
    EXPECT_EQ(ids(bloc->state().vodItems()), QStringList{"m1"});
}

} // namespace

// Demo mode serves its own catalogue: the favourites it stars in Live, Films and Séries, and the titles rated
// in it, are the ones the favourites screen lists, whatever the database holds.
TEST_F(FavoritesBlocTest, InDemoModeTheListsAreTheDemoCatalogues) {
    addChannel("c9", "Stored", "a", true); // a favourite of another profile's catalogue
    seedDemoProfile(*db, *prefs);
    prefs->setInt("user_rating_vod_vod2", 2);
    prefs->setInt("user_rating_series_ser3", -1);

    QStringList channels, movies, series;
    // The expected ids are taken from the demo data itself, so the test follows changes to that
    // catalogue.
    for (const Channel& c : DemoData::liveChannels())
        if (c.isFavorite) channels << c.id;
    for (const VodItem& m : DemoData::vodItems())
        if (m.isFavorite) movies << m.id;
    for (const Series& s : DemoData::seriesList())
        if (s.isFavorite) series << s.id;
    // An empty list would make the comparisons below prove little, and takeFirst() needs at least
    // one channel.
    ASSERT_FALSE(channels.isEmpty() || movies.isEmpty() || series.isEmpty());
    // Stars changed in demo mode count like the catalogue's own.
    DemoFavorites stars(prefs);
    // takeFirst() drops the channel from the expectation while the toggle removes its star, so
    // both sides lose the same id.
    stars.toggleChannel(channels.takeFirst());
    stars.toggleMovie("vod1");
    stars.toggleSeries("unknown");
    // vod1 gains a star and is expected ahead of the other movies. The unknown series id toggled
    // above must change nothing in the series list.
    movies.prepend("vod1");

    start();
    const FavoritesState& state = nextSuccess(0);
    EXPECT_EQ(ids(state.channels()), channels);
    EXPECT_EQ(ids(state.vodItems()), movies);
    EXPECT_EQ(ids(state.series()), series);
    EXPECT_EQ(rated(state.ratedContents()), (QStringList{"vod:vod2=2", "series:ser3=-1"}));
    EXPECT_EQ(state.ratedContents().first().name, DemoData::vodItem("vod2").name);
}
