/*
 * Feeds queries to the search bloc and checks its state, the recorded sequence of states and what
 * the repositories were asked. Most tests use in-memory fakes that share the fixture's fake clock,
 * so debounce and slow searches are stepped by hand; one uses the real movie and series
 * repositories over the test database. Data, hidden or locked categories are set up first, then
 * make() builds the bloc, and only then can queries be sent.
 */
#include "core/database/database_exception.h"
#include "core/errors/failure_text.h"
#include "features/search/presentation/search_bloc.h"
#include "core/database/catalogue_queries.h"

#include "core/errors/failures.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/excluded_categories.h"
#include "support/hidden_ids.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/stats/stats_tracker.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_repository_impl.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_repository_impl.h"

#include "../favorites/favorites_test_support.h"
#include "../live/fake_live_repository.h"
#include "fake_catalogue_repositories.h"

namespace {

using namespace std::chrono_literals;
using K = SearchState::Kind;

Channel channel(const QString& id, const QString& name, const QString& category) {
    Channel c;
    c.id = id;
    c.name = name;
    c.categoryId = category;
    return c;
}
VodItem movie(const QString& id, const QString& name, const QString& category) {
    VodItem m;
    m.id = id;
    m.name = name;
    m.categoryId = category;
    return m;
}
Series show(const QString& id, const QString& name, const QString& category) {
    Series s;
    s.id = id;
    s.name = name;
    s.categoryId = category;
    return s;
}
// Keeps the order of the items, so comparisons check the sequence as well as the content.
template <class T>
QStringList ids(const QList<T>& items) {
    QStringList out;
    for (const auto& i : items) out << i.id;
    return out;
}

class SearchBlocTest : public CatalogueDbTest {
protected:
    // All four names contain "tf" ignoring case and each sits in a category of its own, so a test
    // can tell from the missing id which category was left out.
    void SetUp() override {
        CatalogueDbTest::SetUp();
        live->channels = {channel("c1", "TF1", "news"), channel("c2", "Sport TF", "sport")};
        vod->items = {movie("m1", "Tfou le film", "films")};
        series->items = {show("s1", "TF Stories", "shows")};
    }
    // Destroys the bloc first, then moves the clock far enough for searches still waiting in the
    // fakes to end, and runs their events before the base fixture goes.
    void TearDown() override {
        bloc.reset();
        clock->advance(60s);
        drainEvents();
        CatalogueDbTest::TearDown();
    }
    // A null repository argument selects the matching fake. The recorder is connected after
    // construction, so states holds only later changes and not the initial state.
    void make(std::shared_ptr<VodRepository> movies = {}, std::shared_ptr<SeriesRepository> shows = {},
              std::shared_ptr<AchievementTracker> achievements = {}) {
        bloc = std::make_unique<SearchBloc>(SearchBloc::Dependencies{
            live, shows ? shows : series, movies ? movies : vod, prefs, clock, std::move(achievements), parental});
        QObject::connect(bloc.get(), &SearchBloc::stateChanged, [this](const SearchState& s) { states << s; });
    }
    // Sends a query and lets the debounce and the searches run.
    void search(const QString& query) {
        bloc->add(SearchQueryChanged{query});
        clock->advance(SearchBloc::kDebounce);
        drainEvents();
    }
    // For searches on the real database, which may still be running when search() returns.
    void waitSettled() {
        ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() != K::loading; }));
    }

    std::shared_ptr<FakeLiveRepository> live = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<FakeVodRepository> vod = std::make_shared<FakeVodRepository>(clock);
    std::shared_ptr<FakeSeriesRepository> series = std::make_shared<FakeSeriesRepository>(clock);
    std::unique_ptr<SearchBloc> bloc;
    QList<SearchState> states;
};

TEST_F(SearchBlocTest, TypingFastRunsOneSearchForTheLastText) {
    make();
    // The three texts follow each other at 100 ms, and each restarts the debounce, so nothing has
    // been searched by the time "abc" is in.
    for (const char* q : {"a", "ab", "abc"}) {
        bloc->add(SearchQueryChanged{q});
        clock->advance(100ms);
    }
    EXPECT_TRUE(live->calls.isEmpty());
    clock->advance(SearchBloc::kDebounce);
    drainEvents();
    EXPECT_EQ(live->calls, QStringList{"search:abc"});
    EXPECT_EQ(vod->calls, QStringList{"abc"});
    EXPECT_EQ(series->calls, QStringList{"abc"});
    // No name contains "abc", which makes this a success with three empty lists.
    EXPECT_EQ(bloc->state(), SearchState::success("abc", {}, {}, {}));
    EXPECT_EQ(states.first(), SearchState::loading());
}

TEST_F(SearchBlocTest, BlankQueriesGoIdleAndALeadingBlankIsKept) {
    make();
    search("tf1");
    ASSERT_EQ(bloc->state().kind(), K::success);
    search("   ");
    EXPECT_EQ(bloc->state(), SearchState::idle());
    EXPECT_EQ(live->calls.size(), 1) << "a blank query searches nothing";

    // Only a wholly blank text counts as blank; otherwise the text goes to the repositories
    // untrimmed.
    search(" tf1");
    EXPECT_EQ(live->calls.last(), "search: tf1");
    EXPECT_EQ(vod->calls.last(), " tf1");
    EXPECT_EQ(bloc->state().query(), " tf1");
    EXPECT_EQ(SearchState::idle().toString(), "SearchState.idle()");
    EXPECT_EQ(SearchState::loading().toString(), "SearchState.loading()");
}

TEST_F(SearchBlocTest, HiddenAndLockedCategoriesAreNeverListedEvenWhileUnlocked) {
    hideCategories(*prefs, {"films"});
    lockCategories({"sport"});
    // Unlocks the session, which must make no difference to what a search lists.
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    ASSERT_FALSE(parental->isLocked());
    make();

    search("tf");
    const SearchState& s = bloc->state();
    ASSERT_EQ(s.kind(), K::success);
    EXPECT_EQ(ids(s.channels()), QStringList{"c1"});
    EXPECT_TRUE(s.vodItems().isEmpty());
    EXPECT_EQ(ids(s.series()), QStringList{"s1"});
    // Locked categories are left out unseen; the hidden film is found, left out and counted, so the
    // screen can say a match sits in a hidden category.
    const QSet<QString> locked{"sport"};
    EXPECT_EQ(live->searchExclusions.last(), locked);
    EXPECT_EQ(vod->exclusions.last(), locked);
    EXPECT_EQ(series->exclusions.last(), locked);
    // Only the film counts. The sport channel was excluded before the search, so nothing reveals
    // that it matched.
    EXPECT_EQ(s.hiddenMatches(), 1);

    hideCategories(*prefs, {"news", "films", "shows"});
    // Matches all four titles; sport is still locked, and the other three are now hidden, hence 3
    // hidden matches.
    search("t");
    ASSERT_EQ(bloc->state().kind(), K::success);
    EXPECT_TRUE(bloc->state().channels().isEmpty());
    EXPECT_EQ(bloc->state().hiddenMatches(), 3);
    hideCategories(*prefs, {});
    search("tf");
    EXPECT_EQ(ids(bloc->state().channels()), QStringList{"c1"});
    EXPECT_EQ(bloc->state().hiddenMatches(), 0);
}

// The searches leave hidden categories out before their limit: a query whose first matches by name are all
// hidden still lists the visible ones, and the count of hidden matches, cut by the limit, says "more than".
TEST_F(SearchBlocTest, AHiddenMajorityStillLetsTheVisibleMatchesThrough) {
    live->channels.clear();
    // The zero-padded names start with "A" and sort before "Zapping A" and "Zone A", and there are
    // more of them than the limit, so a limit applied before hiding would leave no room for the
    // visible two.
    for (int i = 0; i < LiveRepository::kSearchLimit + 100; ++i)
        live->channels << channel(QString::number(i), QStringLiteral("A %1").arg(i, 4, 10, QChar('0')), "hidden");
    live->channels << channel("v1", "Zapping A", "news") << channel("v2", "Zone A", "news");
    hideCategories(*prefs, {"hidden"});
    make();

    search("a");
    const SearchState& s = bloc->state();
    ASSERT_EQ(s.kind(), K::success);
    EXPECT_EQ(ids(s.channels()), QStringList({"v1", "v2"}));
    EXPECT_EQ(s.hiddenMatches(), LiveRepository::kSearchLimit);
    EXPECT_TRUE(s.hiddenMatchesCut());

    // Cuts the list to ten hidden channels, which also removes the visible ones, so one is added
    // back. Ten is below the limit, so the count is now exact.
    live->channels.resize(10);
    live->channels << channel("v1", "Zapping A", "news");
    search("a");
    EXPECT_EQ(ids(bloc->state().channels()), QStringList{"v1"});
    EXPECT_EQ(bloc->state().hiddenMatches(), 10);
    EXPECT_FALSE(bloc->state().hiddenMatchesCut()) << "every hidden match was counted";
}

TEST_F(SearchBlocTest, NoMatchIsAnEmptySuccessAndAFailingQueryIsAnErrorWithItsText) {
    make();
    search("zzz");
    EXPECT_EQ(bloc->state(), SearchState::success("zzz", {}, {}, {}));

    // The failure's kind in the user's words, not the database's.
    vod->searchError = std::make_exception_ptr(UnknownFailure(
        QStringLiteral("SqliteException(11): database disk image is malformed"),
        std::make_exception_ptr(SqliteException(11, QStringLiteral("database disk image is malformed")))));
    search("tf");
    // The expected text comes from the kind of failure, found through the wrapped SQLite exception
    // with code 11; the raw message must not reach the user.
    EXPECT_EQ(bloc->state(), SearchState::error(failureText(FailureKind::databaseDamaged)));
    EXPECT_EQ(bloc->state().toString(),
              "SearchState.error(message: " + failureText(FailureKind::databaseDamaged) + ")");

    vod->searchError = nullptr;
    search("tf");
    EXPECT_EQ(bloc->state().kind(), K::success) << "the next query starts afresh";
}

TEST_F(SearchBlocTest, ASearchOvertakenByClearOrANewerQueryNeverShows) {
    make();
    // Keeps the series search waiting after the other two are done, so the bloc stays in loading
    // and the search can be overtaken.
    series->searchDelay = 500ms;
    search("tf");
    ASSERT_EQ(bloc->state(), SearchState::loading());
    bloc->add(SearchCleared{});
    EXPECT_EQ(bloc->state(), SearchState::idle());
    clock->advance(1s);
    drainEvents();
    EXPECT_EQ(bloc->state(), SearchState::idle()) << "the cleared search's result is dropped";

    search("tf");
    // Arrives while the search for "tf" is still waiting; the clock steps below let both the old
    // and the new search run to their end.
    bloc->add(SearchQueryChanged{"sport"});
    clock->advance(SearchBloc::kDebounce);
    clock->advance(1s);
    drainEvents();
    clock->advance(1s);
    drainEvents();
    ASSERT_EQ(bloc->state().kind(), K::success);
    EXPECT_EQ(bloc->state().query(), "sport");
    // Looks through all recorded states, since a result for "tf" shown briefly would not be
    // visible in the final state.
    for (const SearchState& s : states) EXPECT_NE(s.query(), "tf") << s.toString().toStdString();
}

TEST_F(SearchBlocTest, AnUnderscoreMatchesAnyOneCharacterInStoredMovieAndSeriesNames) {
    addMovie("m1", "Top Gun", "m");
    addMovie("m2", "Topaz", "m");
    addMovie("m3", "Tp", "m");
    addSeries("s1", "Tip Top", "s");
    addSeries("s2", "100% Drôle", "s");
    auto movies = std::make_shared<VodRepositoryImpl>(nullptr, std::make_shared<VodLocalDatasource>(db), db, prefs);
    auto shows =
        std::make_shared<SeriesRepositoryImpl>(nullptr, std::make_shared<SeriesLocalDatasource>(db), db, prefs);
    make(movies, shows);

    // The underscore stands for exactly one character: "Top Gun", "Topaz" and "Tip Top" fit, while
    // "Tp" has nothing between its two letters.
    search("t_p");
    waitSettled();
    EXPECT_EQ(ids(bloc->state().vodItems()), (QStringList{"m1", "m2"}));
    EXPECT_EQ(ids(bloc->state().series()), QStringList{"s1"});

    // Odd input is only ever a bound value.
    for (const QString& q : {QString("%"), QString("\\"), QString("'; DROP TABLE vod_items; --"), QString(1000, 'x'),
                             QString("🎬"), QString("مرحبا")}) {
        SCOPED_TRACE(q.left(20).toStdString());
        search(q);
        waitSettled();
        EXPECT_EQ(bloc->state().kind(), K::success) << bloc->state().toString().toStdString();
    }
    // The movie is still there, so the DROP TABLE text was searched for and not executed.
    EXPECT_EQ(runTask(db->catalogue().getVodItemsByIds({"m1"})).size(), 1);
}

TEST_F(SearchBlocTest, FiftySearchesUnlockTheSearchAchievement) {
    auto challenges = std::make_shared<ChallengeService>(db, prefs, clock);
    auto stats = std::make_shared<StatsTracker>(prefs, challenges, std::make_shared<SeasonService>(db), clock);
    auto tracker = std::make_shared<AchievementTracker>(prefs, db, stats, clock);
    make({}, {}, tracker);
    // One short of the fifty needed. These queries match nothing in the fakes, so searches without
    // results count too.
    for (int i = 0; i < 49; ++i) search(QStringLiteral("q%1").arg(i));
    // The counter is written outside the search itself, so the test waits for it before checking
    // that nothing is unlocked.
    ASSERT_TRUE(spinUntil([&] { return prefs->getInt(AchievementTracker::kSearchCount) == 49; }));
    drainEvents();
    EXPECT_FALSE(prefs->getString(AchievementTracker::kUnlocked).value_or("").contains("search_master"));

    search("last");
    ASSERT_TRUE(spinUntil(
        [&] { return prefs->getString(AchievementTracker::kUnlocked).value_or("").contains("search_master"); }));
    EXPECT_EQ(prefs->getInt(AchievementTracker::kSearchCount), 50);
    // The fiftieth search unlocks search_master alone and not search_100 as well.
    EXPECT_FALSE(prefs->getString(AchievementTracker::kUnlocked).value_or("").contains("search_100"));
}

} // namespace
