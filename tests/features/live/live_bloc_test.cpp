/*
 * Drives a LiveBloc with events and checks the states it emits, over a fake repository that
 * records its calls and a clock that moves only when a test advances it. A test typically sets
 * what the repository holds, delays or throws, adds an event, drains the event loop and, where
 * work is held back, advances the clock and drains again. It then compares the shown state, the
 * list of emitted states or the recorded calls. Health scans make real requests to a local HTTP
 * server, so those tests wait with spinUntil instead of a plain drain.
 */
#include "core/catalogue/catalogue_refresh_signal.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/database_exception.h"
#include "core/errors/exceptions.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/services/stream_health_checker.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

#include "fake_live_repository.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using K = LiveState::Kind;

// Without a URL the channel gets a loopback address on port 9, which the health sort test relies
// on to end up offline. Give a test server's URL where a scan has to find the channel online.
Channel channel(const QString& id, const QString& name, const QString& category, const QString& url = {}) {
    Channel c;
    c.id = id;
    c.name = name;
    c.categoryId = category;
    c.streamUrl = url.isEmpty() ? QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/") + id + ".ts" : url;
    return c;
}

// Ids count from 0 but names from 1000, so that order by name is also order by number: "s1009"
// sorts before "s1010", while "s9" would sort after "s10".
QList<Channel> many(const QString& prefix, const QString& category, int n) {
    QList<Channel> out;
    for (int i = 0; i < n; ++i)
        out << channel(prefix + QString::number(i), prefix + QString::number(1000 + i), category);
    return out;
}

QStringList ids(const QList<Channel>& channels) {
    QStringList out;
    for (const auto& c : channels) out << c.id;
    return out;
}

// Holds one controller with its collaborators and records what it emits. Set up the repository and
// the preferences before calling make() or started(), since the controller is built over the
// objects the members point to at that moment.
class LiveBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hidden categories and the first-run filter are a profile's.
        prefs->setInt("active_profile_id", 1);
        // Built here and not at its declaration, because fresh() replaces the preferences and then
        // calls SetUp, and the control must read the new ones.
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        // A low iteration count keeps each setPIN in these tests quick.
        parental->setIterationsForNewPins(1000);
        // The selection at the start follows the names, not this order: "FR Info" (b), then "FR
        // Kids" (c), then "FR Sport" (a). Many expectations below rest on "b" being chosen first.
        repo->categories = {{"a", "FR Sport"}, {"b", "FR Info"}, {"c", "FR Kids"}};
        repo->channels = {channel("s1", "Sport 1", "a"), channel("i1", "Info 1", "b"), channel("k1", "Kids 1", "c")};
    }
    void TearDown() override {
        // The controller goes before the clock moves, so work released by the advance finds no
        // controller that could still add to the states.
        bloc.reset();
        // Whatever still waits on the clock ends now, so no handler outlives the test.
        clock->advance(60s);
        drainEvents();
    }

    // A new fixture state for the next row of a table.
    void fresh() {
        // The old row's handlers end before their objects are replaced. The checker is rebuilt
        // after the preferences because it is given them, and SetUp runs last to fill the new
        // objects. The clock and the secure store carry over between rows. Anything a row sets on
        // the repository must come after this call, or it is lost.
        TearDown();
        prefs = std::make_shared<PreferencesStore>();
        repo = std::make_shared<FakeLiveRepository>(clock);
        checker = std::make_shared<StreamHealthChecker>(prefs, clock);
        states.clear();
        SetUp();
    }
    // Writes the checker's stored results as JSON: {"i1", 2} becomes {"i1":{"s":2,"t":"..."}}. The
    // time is the fake clock's present, so the entries have no age when they are read. In these
    // tests 2 reads as online, 3 as slow and 4 as offline.
    void seedHealth(const QList<QPair<QString, int>>& entries) {
        QStringList parts;
        for (const auto& [id, status] : entries)
            parts << QStringLiteral(R"("%1":{"s":%2,"t":"%3"})")
                         .arg(id)
                         .arg(status)
                         .arg(clock->now().toString(Qt::ISODateWithMs));
        prefs->setString(StreamHealthChecker::preferenceKey, "{" + parts.join(",") + "}");
    }

    // A second call replaces the controller but leaves the recorded states, so tests that start
    // again and look at them clear them first.
    LiveBloc& make() {
        bloc = std::make_unique<LiveBloc>(LiveBloc::Dependencies{
            std::make_shared<GetLiveCategoriesUseCase>(repo), std::make_shared<GetLiveChannelsUseCase>(repo), checker,
            std::make_shared<SearchChannelsUseCase>(repo), std::make_shared<ToggleFavoriteUseCase>(repo), prefs,
            nullptr, clock, parental});
        // Connected before any event is added, so the record begins with the first state an event
        // causes.
        QObject::connect(bloc.get(), &LiveBloc::stateChanged, [this](const LiveState& s) { states.push_back(s); });
        return *bloc;
    }
    // Started and settled on the database page (the provider refresh included unless it is held).
    LiveBloc& started() {
        // The drain does not move the clock: a delay set on the repository before this call is
        // still running when it returns.
        make().add(LiveStarted{});
        drainEvents();
        return *bloc;
    }
    // The categories come first because setting the PIN is what locks. The assertion ends only
    // this helper when it fails, not the test that called it.
    void lock(const QStringList& categories) {
        runTask(parental->setLockedCategories(categories));
        runTask(parental->setPIN("1234"));
        ASSERT_TRUE(parental->isLocked());
    }
    // This is a reference, so a test that compares before and after an event takes a copy first.
    const LiveSuccess& shown() const { return bloc->state().fields(); }
    // Lets the quiet time pass, so on return the search has run, unless searchDelay still holds
    // its answer.
    void search(const QString& query) {
        bloc->add(LiveSearched{query});
        clock->advance(LiveBloc::kSearchDebounce);
        drainEvents();
    }

    // The order of these members matters: the repository needs the clock, and the checker needs
    // the preferences and the clock. The parental control stays null until SetUp.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<FakeLiveRepository> repo = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<StreamHealthChecker> checker = std::make_shared<StreamHealthChecker>(prefs, clock);
    std::unique_ptr<LiveBloc> bloc;
    // Each emitted state since the last clear, so a test can count emissions and not only look at
    // the final one.
    std::vector<LiveState> states;
};

// Holding the refresh for one second splits the run in two: the loading state and the stored page
// come first, and a single further state follows when the refresh ends.
TEST_F(LiveBlocTest, StartShowsTheDatabasePageBeforeTheRefreshThenReadsItAgain) {
    seedHealth({{"i1", 2}});
    repo->refreshDelay = 1s;
    repo->afterRefresh = repo->channels + QList<Channel>{channel("i2", "Info 2", "b")};
    started();

    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], LiveState::loading());
    ASSERT_TRUE(states[1].isSuccess());
    const HealthMap cached{{"i1", StreamHealthStatus::online}};
    EXPECT_EQ(states[1].fields().healthMap, cached);
    // Ordered by name within the preferred region: "FR Info" comes first.
    EXPECT_EQ(states[1].fields().selectedCategoryId, std::optional<QString>("b"));
    EXPECT_EQ(ids(states[1].fields().channels), QStringList({"i1"}));
    // The calls read as kind and argument: "page:b@0" is category b from offset 0. Their order
    // shows that the stored page is read before the provider is asked.
    EXPECT_EQ(repo->calls, QStringList({"categories", "page:b@0", "refresh:all"}));

    clock->advance(1s);
    drainEvents();
    // What the refresh brought is not shown directly: the first page is read from the repository
    // again.
    EXPECT_EQ(repo->calls.last(), "page:b@0");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(ids(shown().channels), QStringList({"i1", "i2"}));
    EXPECT_EQ(shown().healthMap, cached);
    EXPECT_TRUE(states[2].toString().startsWith("LiveState.success(channels: [Channel(id: i1"));
    EXPECT_TRUE(states[2].toString().endsWith(", healthMap: {i1: StreamHealthStatus.online}, sortByHealth: false)"));
}

// The rows share one fixture without fresh(), so each one puts the channels and the refresh error
// back at its end.
TEST_F(LiveBlocTest, AnEmptyCatalogueIsAFirstLoadUntilItsRefreshEnds) {
    struct Case {
        const char* what;
        bool fails;
        bool channelsAfter;
    };
    for (const Case c : {Case{"the refresh brings channels", false, true},
                         Case{"the refresh finds nothing", false, false}, Case{"the refresh fails", true, false}}) {
        SCOPED_TRACE(c.what);
        states.clear();
        const QList<Channel> stored = repo->channels;
        repo->channels = {};
        repo->refreshDelay = 1s;
        repo->refreshError =
            c.fails ? std::make_exception_ptr(NetworkException(QStringLiteral("Hors ligne"))) : nullptr;
        repo->afterRefresh = c.channelsAfter ? std::optional<QList<Channel>>(stored) : std::nullopt;
        started();
        ASSERT_TRUE(bloc->state().isSuccess());
        EXPECT_TRUE(shown().isFirstLoad);
        EXPECT_TRUE(shown().channels.isEmpty());
        // The refresh's reports reach the state: bytes of a known length, then rows stored.
        repo->progress->start();
        // No drain is needed for byte counts, which reach the state within the call. Stored rows
        // take a page read, so that report is followed by a drain.
        repo->progress->setReceived(300, 1000);
        // The stored count reads -1 until the first report of rows.
        EXPECT_EQ(std::tuple(shown().loadReceived, shown().loadTotal, shown().loadStored), std::tuple(300, 1000, -1));
        repo->progress->setReceived(1000, 1000);
        // The first rows stored are shown while the rest still comes (and go again if the load fails).
        const QList<Channel> onTheWay = c.channelsAfter || c.fails ? stored.mid(0, 2) : QList<Channel>();
        // The rows must be in the repository before the report, because the report makes the
        // controller read the page. Of the two rows, s1 (a) and i1 (b), only i1 belongs to the
        // selected category.
        repo->channels = onTheWay;
        repo->progress->setStored(2);
        drainEvents();
        EXPECT_EQ(std::tuple(shown().loadReceived, shown().loadTotal, shown().loadStored), std::tuple(1000, 1000, 2));
        EXPECT_TRUE(shown().isFirstLoad);
        EXPECT_EQ(shown().channels.isEmpty(), onTheWay.isEmpty()); // the selected category's of them
        for (const QString& id : ids(shown().channels)) EXPECT_TRUE(ids(onTheWay).contains(id)) << id.toStdString();
        clock->advance(1s);
        drainEvents();
        ASSERT_TRUE(bloc->state().isSuccess());
        EXPECT_FALSE(shown().isFirstLoad);
        // The early rows stay only if the refresh brought channels; after a failure the list is
        // empty again.
        EXPECT_EQ(shown().channels.isEmpty(), !c.channelsAfter);
        repo->channels = stored;
        repo->refreshError = nullptr;
    }
    // Once it ended, a late report changes nothing; and a stored catalogue is shown at once, never as a
    // first load, whatever the refresh reports.
    const size_t settled = states.size();
    // The refresh of the last row has ended, so this report must not add a state.
    repo->progress->setStored(3);
    EXPECT_EQ(states.size(), settled);
    repo->afterRefresh.reset();
    states.clear();
    // The delay keeps the refresh running, so that the report below arrives in the middle of it.
    repo->refreshDelay = 1s;
    started();
    repo->progress->setStored(3);
    clock->advance(1s);
    drainEvents();
    for (const LiveState& state : states) EXPECT_FALSE(state.isSuccess() && state.fields().isFirstLoad);
}

// When no category can be chosen, the selection is empty and the page covers the whole catalogue
// apart from what is locked. Hiding alone does not take channels out of that page: "all hidden"
// still shows three, while "all locked" leaves only k1, whose category is neither listed nor
// locked.
TEST_F(LiveBlocTest, FirstCategoryIsNeitherHiddenNorLocked) {
    struct Case {
        const char* what;
        QList<Category> categories;
        QStringList locked;
        std::optional<QString> selected;
        QStringList channels;
    };
    const Case cases[] = {
        {"no categories", {}, {}, std::nullopt, {"s1", "i1", "k1"}},
        // Names outside the default regions are hidden once at the first start.
        {"all hidden", {{"a", "Sport"}, {"b", "Info"}, {"c", "Kids"}}, {}, std::nullopt, {"s1", "i1", "k1"}},
        {"all locked", {{"a", "FR Sport"}, {"b", "FR Info"}}, {"a", "b"}, std::nullopt, {"k1"}},
        {"first locked", {{"a", "FR Sport"}, {"b", "FR Info"}, {"c", "FR Kids"}}, {"b"}, QString("c"), {"k1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New preferences for each row, because the first-run filter runs once per profile and
        // would otherwise count as done after the first row.
        fresh();
        repo->categories = c.categories;
        if (!c.locked.isEmpty()) lock(c.locked);
        states.clear();
        started();
        ASSERT_TRUE(bloc->state().isSuccess()) << bloc->state().toString().toStdString();
        EXPECT_EQ(shown().selectedCategoryId, c.selected);
        EXPECT_EQ(ids(shown().channels), c.channels);
    }
}

// Two providers number their categories alike: "1" is a French category of the first and a German one of the
// second. Each profile gets its own first-run filter, and what one hides never hides the other's categories.
TEST_F(LiveBlocTest, EachProfileHidesItsOwnCategoriesWhateverTheirIds) {
    const QList<Category> first{{"1", "FR Info"}, {"2", "DE Kino"}, {"3", "UK Sport"}};
    const QList<Category> second{{"1", "DE Nachrichten"}, {"2", "FRANCE"}, {"3", "IT Calcio"}};
    // Worked out anew at each call, so it follows the active profile as the test switches it.
    const auto hidden = [this] { return ExcludedCategories::current(*prefs, parental.get()).hidden(); };

    repo->categories = first;
    started();
    // Only "DE Kino" is hidden: both the French and the UK category pass the default regions.
    EXPECT_EQ(HiddenCategories::ids(*prefs, 1), QStringList{"2"});
    EXPECT_EQ(shown().selectedCategoryId, std::optional<QString>("1"));

    prefs->setInt("active_profile_id", 2);
    // Asked before the second profile's first start, when its own filter has not run yet.
    EXPECT_TRUE(hidden().isEmpty()) << "the first profile's ids name nothing here";
    repo->categories = second;
    started();
    EXPECT_EQ(HiddenCategories::ids(*prefs, 2), QStringList({"1", "3"}));
    EXPECT_EQ(hidden(), (QSet<QString>{"1", "3"}));
    EXPECT_EQ(shown().selectedCategoryId, std::optional<QString>("2")) << "its own French group stays visible";
    EXPECT_EQ(HiddenCategories::ids(*prefs, 1), QStringList{"2"});

    // Back on the first profile: its list again, and its filter, done, does not run over the user's choices.
    prefs->setInt("active_profile_id", 1);
    // The user's choice differs from what the filter would pick ("2"), so a second run of the
    // filter would show in the checks below.
    HiddenCategories::setIds(*prefs, 1, {"3"});
    repo->categories = first;
    started();
    EXPECT_EQ(hidden(), QSet<QString>{"3"});
    EXPECT_EQ(shown().selectedCategoryId, std::optional<QString>("1"));

    // A profile switched while the categories are asked for: they are the first profile's, so the third
    // profile's filter is still to come.
    fresh();
    repo->categories = first;
    // Holds the answer for the categories, leaving time to change the profile between the question
    // and the answer. The filter's result must go to the profile that asked.
    repo->categoriesDelay = 1s;
    make().add(LiveStarted{});
    drainEvents();
    prefs->setInt("active_profile_id", 3);
    clock->advance(1s);
    drainEvents();
    EXPECT_EQ(HiddenCategories::ids(*prefs, 1), QStringList{"2"});
    EXPECT_FALSE(HiddenCategories::filterDone(*prefs, 3));
    EXPECT_TRUE(HiddenCategories::ids(*prefs, 3).isEmpty());
}

// "DE" is stored as the preferred region, yet the French category still comes first and is the one
// selected.
TEST_F(LiveBlocTest, StoredPreferredRegionsDoNotChangeTheOrder) {
    prefs->setStringList("preferred_regions", {"DE"});
    repo->categories = {{"d", "DE Sport"}, {"e", "EN News"}, {"f", "FR Info"}};
    started();
    QStringList order;
    for (const auto& c : shown().categories) order << c.id;
    EXPECT_EQ(order, QStringList({"f", "d", "e"}));
    EXPECT_EQ(shown().selectedCategoryId, std::optional<QString>("f"));
}

// A page holds 50 channels, so a full one cannot tell whether more follow. hasMore stays true
// until the read at offset 50 comes back empty, and since the list has not changed by then, no
// state is emitted.
TEST_F(LiveBlocTest, CategoryOfExactlyFiftyEndsWithAnEmptyPageThatOnlyFlipsHasMore) {
    repo->categories = {{"a", "FR Sport"}};
    repo->channels = many("s", "a", 50);
    started();
    EXPECT_TRUE(bloc->hasMore());
    const size_t before = states.size();
    bloc->add(LiveLoadMore{});
    drainEvents();
    EXPECT_EQ(repo->calls.last(), "page:a@50");
    EXPECT_FALSE(bloc->hasMore());
    EXPECT_FALSE(bloc->isLoadingMore());
    EXPECT_EQ(states.size(), before);
    bloc->add(LiveLoadMore{});
    drainEvents();
    // Once the end is known, a further request does not reach the repository: the count stays at
    // one.
    EXPECT_EQ(repo->count("page:a@50"), 1);
}

// Three ways of leaving a view must end in the same place: no search, no sort, scan counters at
// zero and the full list, while the health results stay.
TEST_F(LiveBlocTest, SelectingClearingTheSearchAndLeavingTheHealthSortResetTheViewButKeepTheHealthMap) {
    TestHttpServer server;
    server.route("", "/ok", TestResponse::text("ok"));
    ASSERT_TRUE(server.listen());
    // Both channels are in "b", the category selected at the start, so one scan covers the two of
    // them. Only s1 has an address that answers.
    repo->channels = {channel("s1", "Sport 1", "b", server.url("/ok").toString()), channel("i1", "Info 1", "b")};
    struct Case {
        const char* what;
        LiveEvent leave;
        bool sortFirst;
    };
    const Case cases[] = {
        {"select", LiveCategorySelected{QString("b")}, false},
        {"clear search", LiveSearched{""}, false},
        {"leave health sort", LiveSortByHealthToggled{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        states.clear();
        started();
        bloc->add(LiveHealthScanStarted{});
        // isScanning is also false before the scan begins, so the wait asks for the full progress
        // as well.
        ASSERT_TRUE(spinUntil([&] { return !shown().isScanning && shown().scanProgress == 2; }));
        const HealthMap health = shown().healthMap;
        EXPECT_EQ(health.value("s1"), StreamHealthStatus::online);
        search("sport");
        EXPECT_EQ(shown().searchQuery, "sport");
        // Entering and leaving the health sort are the same event, so this row switches it on
        // first for the later toggle to switch off.
        if (c.sortFirst) bloc->add(LiveSortByHealthToggled{});
        // The empty search goes through the helper to let the quiet time pass; the other events
        // need only the drain.
        if (std::holds_alternative<LiveSearched>(c.leave)) search("");
        else bloc->add(c.leave);
        drainEvents();
        EXPECT_EQ(shown().searchQuery, "");
        EXPECT_FALSE(shown().sortByHealth);
        EXPECT_EQ(shown().scanProgress, 0);
        EXPECT_EQ(shown().scanTotal, 0);
        EXPECT_EQ(shown().healthMap, health);
        EXPECT_EQ(ids(shown().channels), QStringList({"s1", "i1"}));
    }
}

TEST_F(LiveBlocTest, SearchRunsOnceAfterTheQuietTimeAndAStaleSearchNeverEmits) {
    repo->channels << channel("ab1", "ABC 1", "b") << channel("ab2", "AB 2", "b");
    started();
    // Each new text restarts the wait. When the loop ends "abc" has been quiet for 100 ms, and the
    // 200 ms that follow bring it to 300 ms.
    for (const char* q : {"a", "ab", "abc"}) {
        bloc->add(LiveSearched{q});
        clock->advance(100ms);
    }
    clock->advance(200ms);
    drainEvents();
    EXPECT_EQ(repo->count("search:"), 1);
    EXPECT_EQ(repo->calls.last(), "search:abc");
    EXPECT_EQ(ids(shown().channels), QStringList({"ab1"}));

    repo->searchDelay = 500ms;
    states.clear();
    search("ab");   // running
    search("info"); // makes the running one stale
    clock->advance(500ms);
    drainEvents();
    // count matches the beginning of a call, so these two are the earlier "search:abc" and the new
    // "search:ab". The stale search did reach the repository; only its result is dropped.
    EXPECT_EQ(repo->count("search:ab"), 2);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].fields().searchQuery, "info");
    EXPECT_EQ(ids(states[0].fields().channels), QStringList({"i1"}));
}

TEST_F(LiveBlocTest, ScanReportsProgressAndRunsOnce) {
    TestHttpServer server;
    server.route("", "/ok", TestResponse::text("ok"));
    server.route("", "/down", TestResponse::withStatus(404));
    ASSERT_TRUE(server.listen());
    // With no categories nothing is selected, so the page, and with it the scan, takes in the
    // three channels.
    repo->categories = {};
    repo->channels = {channel("x", "X", "a", server.url("/down").toString()), channel("y", "Y", "a", "unplayable"),
                      channel("z", "Z", "a", server.url("/ok").toString())};
    started();
    states.clear();
    bloc->add(LiveHealthScanStarted{});
    // The second request arrives while the first scan runs and is ignored, as the four states and
    // the single request to "/ok" show.
    bloc->add(LiveHealthScanStarted{});
    ASSERT_TRUE(spinUntil([&] { return !shown().isScanning; }));
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[0].fields().isScanning);
    EXPECT_EQ(states[0].fields().scanTotal, 3);
    // One state announces the scan and one follows per channel: progress 1, 2, 3, with isScanning
    // false only on the last.
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_EQ(states[i].fields().scanProgress, int(i));
        EXPECT_EQ(states[i].fields().isScanning, i < 3);
    }
    EXPECT_EQ(server.requestCount("/ok"), 1);
    EXPECT_EQ(shown().healthMap.value("z"), StreamHealthStatus::online);
    EXPECT_EQ(shown().healthMap.value("x"), StreamHealthStatus::offline);

    // Nothing to scan: nothing happens.
    repo->channels.clear();
    // Emptying the repository does not change what is shown, so the page has to be read again
    // before the scan finds an empty list.
    bloc->add(LiveCategorySelected{});
    drainEvents();
    states.clear();
    bloc->add(LiveHealthScanStarted{});
    drainEvents();
    EXPECT_TRUE(states.empty());
}

TEST_F(LiveBlocTest, HealthSortRanksOnceAndLaterResultsDoNotReorder) {
    repo->categories = {};
    repo->channels = {channel("u", "U", "a"), channel("o", "O", "a"), channel("n", "N", "a"), channel("w", "W", "a")};
    seedHealth({{"o", 4}, {"n", 2}, {"w", 3}}); // offline, online, slow; "u" has no result
    started();
    bloc->add(LiveSortByHealthToggled{});
    EXPECT_TRUE(shown().sortByHealth);
    // Online comes first, then slow, then unknown, then offline: an untested channel ranks above
    // one known to fail.
    const QStringList sorted{"n", "w", "u", "o"};
    EXPECT_EQ(ids(shown().channels), sorted);
    // "u" answers nothing (offline now): the map changes, the order stays.
    bloc->add(LiveHealthScanStarted{});
    // Both conditions are needed, as the result for "u" can be in the map while the scan is still
    // running.
    ASSERT_TRUE(spinUntil([&] { return shown().healthMap.contains("u") && !shown().isScanning; }));
    EXPECT_EQ(shown().healthMap.value("u"), StreamHealthStatus::offline);
    EXPECT_EQ(ids(shown().channels), sorted);
}

// The first toggle comes before any start: it is written, but there is no list to change and so no
// state. The start then reads i1 as a favourite, and the second toggle flips it back in the shown
// list.
TEST_F(LiveBlocTest, FavouriteIsWrittenInAnyStateAndFlippedInTheList) {
    make().add(LiveFavoriteToggled{"i1"});
    drainEvents();
    EXPECT_EQ(repo->calls, QStringList({"favorite:i1"}));
    EXPECT_TRUE(states.empty());

    bloc->add(LiveStarted{});
    drainEvents();
    ASSERT_TRUE(shown().channels.first().isFavorite);
    bloc->add(LiveFavoriteToggled{"i1"});
    drainEvents();
    EXPECT_FALSE(shown().channels.first().isFavorite);
}

// A refresh that fails keeps the stored list and its chips, and says in the user's words what failed (the
// detail goes to the log); the connection strip learns of it unless the fault is on this machine.
TEST_F(LiveBlocTest, AFailedRefreshKeepsTheListAndItsChipsAndSaysWhatFailed) {
    struct Case {
        const char* what;
        std::exception_ptr categoriesError;
        std::exception_ptr refreshError;
        FailureKind kind;
    };
    const Case cases[] = {
        {"status 500", nullptr, std::make_exception_ptr(ServerException("Erreur serveur (500)", 500)),
         FailureKind::server},
        {"a web page with status 200", std::make_exception_ptr(InvalidAnswerException()),
         std::make_exception_ptr(InvalidAnswerException()), FailureKind::invalidAnswer},
        {"a cut answer", nullptr, std::make_exception_ptr(InvalidAnswerException()), FailureKind::invalidAnswer},
        {"a full disk", nullptr,
         std::make_exception_ptr(SqliteException(13, "database or disk is full", "executing INSERT INTO \"channels\"")),
         FailureKind::diskFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        started();
        // The signal is shared by the whole process, so a row must not inherit a failure. The
        // successful refresh at the end of each row clears it.
        ASSERT_FALSE(CatalogueRefreshSignal::instance().failing());
        const LiveSuccess before = shown();
        ASSERT_EQ(before.categories.size(), 3);
        // Capturing begins after the start, so the count below covers only the failing refresh.
        LogCapture log;
        repo->categoriesError = c.categoriesError;
        repo->refreshError = c.refreshError;
        bloc->add(LiveRefreshed{});
        drainEvents();
        ASSERT_TRUE(bloc->state().isSuccess()) << bloc->state().toString().toStdString();
        EXPECT_EQ(shown().categories, before.categories);
        EXPECT_EQ(shown().channels, before.channels);
        EXPECT_FALSE(shown().isRefreshing);
        EXPECT_EQ(shown().refreshError, failureText(c.kind));
        EXPECT_EQ(log.count(QStringLiteral("[LiveBloc] ❌ Erreur refresh")), 1);
        // A full disk is a fault of this machine, so it is the one kind here that leaves the
        // signal alone.
        EXPECT_EQ(CatalogueRefreshSignal::instance().failing(), c.kind != FailureKind::diskFull);

        // The next refresh that works says nothing more.
        repo->categoriesError = nullptr;
        repo->refreshError = nullptr;
        bloc->add(LiveRefreshed{});
        drainEvents();
        EXPECT_TRUE(shown().refreshError.isEmpty());
        EXPECT_FALSE(CatalogueRefreshSignal::instance().failing());
    }
}

// A first load on a full disk stores nothing: the empty list says why instead of inviting a refresh.
TEST_F(LiveBlocTest, AFirstLoadOnAFullDiskSaysTheDiskIsFull) {
    repo->channels = {};
    repo->refreshError =
        std::make_exception_ptr(SqliteException(13, "database or disk is full", "executing INSERT INTO \"channels\""));
    started();
    ASSERT_TRUE(bloc->state().isSuccess());
    EXPECT_TRUE(shown().channels.isEmpty());
    EXPECT_EQ(shown().refreshError, S::of()->failureDiskFull());
}

// A first load that failed is retried whole, whatever chip the start chose: one category's list would leave
// every other chip empty. Once the whole list is stored, a chip's refresh asks for its own category again.
TEST_F(LiveBlocTest, AFailedFirstLoadIsRetriedWhole) {
    const QList<Channel> list = repo->channels;
    repo->channels = {};
    repo->refreshError = std::make_exception_ptr(NetworkException(QStringLiteral("Hors ligne")));
    started();
    ASSERT_TRUE(bloc->state().isSuccess());
    ASSERT_TRUE(shown().selectedCategoryId.has_value()) << "the start chose a chip";
    repo->refreshError = nullptr;
    // This is what the repository holds once a refresh succeeds; the retry needs it for the chips
    // to have channels.
    repo->afterRefresh = list;
    // Forgets the failed start's calls, so the filter below sees only the retry.
    repo->calls.clear();
    bloc->add(LiveRefreshed{});
    drainEvents();
    EXPECT_EQ(repo->calls.filter("refresh:"), QStringList{"refresh:all"});
    bloc->add(LiveCategorySelected{QString("c")});
    drainEvents();
    EXPECT_EQ(ids(shown().channels), QStringList{"k1"}) << "every chip has its channels";
    repo->calls.clear();
    bloc->add(LiveRefreshed{});
    drainEvents();
    EXPECT_EQ(repo->calls.filter("refresh:"), QStringList{"refresh:c"});
}

// Another chip is another page of the same catalogue, not a new load: while the first list is still coming,
// every chip shows it coming (its rows as they are stored) until the load ends.
TEST_F(LiveBlocTest, AChipTappedDuringAFirstLoadShowsItLoadingUntilTheLoadEnds) {
    const QList<Channel> list = repo->channels;
    repo->channels = {};
    // Eight seconds pass only at the advance near the end, so everything before it happens during
    // the first load.
    repo->refreshDelay = 8s;
    repo->afterRefresh = list;
    started();
    ASSERT_TRUE(shown().isFirstLoad);
    for (const std::optional<QString>& chip : {std::optional<QString>("c"), std::optional<QString>()}) {
        bloc->add(LiveCategorySelected{chip});
        drainEvents();
        EXPECT_EQ(shown().selectedCategoryId, chip);
        EXPECT_TRUE(shown().isFirstLoad) << "a chip tapped during the first load";
        EXPECT_TRUE(shown().channels.isEmpty());
    }
    // Back to "c" after the view of all categories, so that of the three rows stored below only k1
    // may appear.
    bloc->add(LiveCategorySelected{QString("c")});
    drainEvents();
    repo->progress->start();
    repo->progress->setReceived(300, 1000);
    EXPECT_EQ(std::pair(shown().loadReceived, shown().loadTotal), std::pair(qint64(300), qint64(1000)));
    // The rows go in before the report that makes the controller read them.
    repo->channels = list;
    repo->progress->setStored(3);
    drainEvents();
    EXPECT_EQ(ids(shown().channels), QStringList{"k1"}) << "the chip's rows as they are stored";
    EXPECT_TRUE(shown().isFirstLoad);
    clock->advance(8s);
    drainEvents();
    EXPECT_FALSE(shown().isFirstLoad);
    EXPECT_EQ(ids(shown().channels), QStringList{"k1"});
}

// What a load failed on stays said whatever chip is tapped, and while the next refresh runs, until a
// refresh succeeds: with nothing stored, the empty list would otherwise invite a ⟳ that fails the same way.
TEST_F(LiveBlocTest, WhatALoadFailedOnStaysAcrossChipsUntilARefreshSucceeds) {
    struct Case {
        const char* what;
        bool storedBefore;
        std::exception_ptr error;
        QString said;
    };
    const Case cases[] = {
        {"a first load on a full disk", false,
         std::make_exception_ptr(SqliteException(13, "database or disk is full", "executing INSERT INTO \"channels\"")),
         S::of()->failureDiskFull()},
        {"a refresh over a stored list", true,
         std::make_exception_ptr(ServerException(QStringLiteral("Erreur serveur (500)"), 500)),
         S::of()->failureServer()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const QList<Channel> list = repo->channels;
        // A first load fails during the start, so its error is set beforehand. The other row needs
        // a start that works, to have a list, and only then a refresh that fails.
        if (!c.storedBefore) {
            repo->channels = {};
            repo->refreshError = c.error;
        }
        started();
        if (c.storedBefore) {
            repo->refreshError = c.error;
            bloc->add(LiveRefreshed{});
            drainEvents();
        }
        ASSERT_EQ(shown().refreshError, c.said);
        for (const std::optional<QString>& chip : {std::optional<QString>("c"), std::optional<QString>()}) {
            bloc->add(LiveCategorySelected{chip});
            drainEvents();
            EXPECT_EQ(shown().selectedCategoryId, chip);
            EXPECT_EQ(shown().refreshError, c.said);
        }
        bloc->add(LiveCategorySelected{QString("c")});
        drainEvents();
        repo->refreshError = nullptr;
        // The delay makes the running refresh visible: the old message must still be there before
        // the clock moves and gone after it.
        repo->refreshDelay = 1s;
        repo->afterRefresh = list;
        bloc->add(LiveRefreshed{});
        drainEvents();
        EXPECT_TRUE(shown().isRefreshing);
        EXPECT_EQ(shown().refreshError, c.said) << "while the next refresh runs";
        clock->advance(1s);
        drainEvents();
        EXPECT_FALSE(shown().isRefreshing);
        EXPECT_TRUE(shown().refreshError.isEmpty());
        EXPECT_EQ(ids(shown().channels), QStringList{"k1"});
    }
}

// ---- mended behaviour ----------------------------------------------------------------------------------

TEST_F(LiveBlocTest, WhileLockedEveryPageAndSearchLeaveOutTheLockedCategories) {
    lock({"a"});
    started();
    bloc->add(LiveCategorySelected{});
    drainEvents();
    EXPECT_EQ(ids(shown().channels), QStringList({"i1", "k1"}));
    // "1" is in the names of all three channels, so s1 is missing because of the lock and not
    // because of the text.
    search("1");
    EXPECT_EQ(ids(shown().channels), QStringList({"i1", "k1"}));
    // The locked ids are handed to the repository with each page and each search, those of the
    // start included, so a locked channel is left out by the query itself.
    for (const auto& excluded : repo->pageExclusions + repo->searchExclusions)
        EXPECT_EQ(excluded, QSet<QString>({"a"}));

    // A locked choice changes nothing at all.
    const LiveState before = bloc->state();
    // Counting the calls as well shows that the locked category is not even read.
    const auto reads = repo->calls.size();
    bloc->add(LiveCategorySelected{QString("a")});
    drainEvents();
    EXPECT_EQ(bloc->state(), before);
    EXPECT_EQ(repo->calls.size(), reads);
}

TEST_F(LiveBlocTest, ALockChangeLoadsTheFirstPageAgainWithoutTheLockedCategory) {
    // Without a PIN the category is only marked, so "b" can still be selected at the start.
    runTask(parental->setLockedCategories({"b"}));
    started();
    ASSERT_EQ(shown().selectedCategoryId, std::optional<QString>("b"));
    // No event is added to the controller: the lock change alone makes it choose the next category
    // by name, "c", and read its first page.
    runTask(parental->setPIN("1234")); // locks
    drainEvents();
    EXPECT_EQ(shown().selectedCategoryId, std::optional<QString>("c"));
    EXPECT_EQ(ids(shown().channels), QStringList({"k1"}));
}

TEST_F(LiveBlocTest, ALoadMoreForAnEarlierListIsDropped) {
    repo->categories = {};
    // Sixty channels in "a" make the first page full, so there is a second one to ask for, at
    // offset 50.
    repo->channels = many("s", "a", 60) + many("i", "b", 3);
    started();
    repo->morePageDelay = 500ms;
    bloc->add(LiveLoadMore{});
    // Checked without a drain: the flag is already up when add returns, and the held page keeps it
    // up.
    EXPECT_TRUE(bloc->isLoadingMore());
    bloc->add(LiveCategorySelected{QString("b")});
    drainEvents();
    clock->advance(500ms);
    drainEvents();
    // The late rows of "a" must not be appended to the list of "b". The loading flag has to fall
    // all the same, although its page was dropped.
    EXPECT_EQ(ids(shown().channels), QStringList({"i0", "i1", "i2"}));
    EXPECT_FALSE(bloc->hasMore());
    EXPECT_FALSE(bloc->isLoadingMore());
}

// A list at its end asks for more while its first page is read again (a chip chosen, a refresh ended).
TEST_F(LiveBlocTest, ALoadMoreWhileTheFirstPageIsReadAgainAddsNothing) {
    repo->categories = {{"a", "FR Sport"}};
    repo->channels = many("s", "a", 3);
    started();
    // Set after the start, so that only the second read of the first page is held.
    repo->firstPageDelay = 500ms;
    bloc->add(LiveCategorySelected{QString("a")});
    drainEvents();
    // The three channels are still shown while their page is read again, so this request arrives
    // in between. The exact list below would reveal rows added twice.
    bloc->add(LiveLoadMore{});
    drainEvents();
    clock->advance(500ms);
    drainEvents();
    EXPECT_EQ(ids(shown().channels), QStringList({"s0", "s1", "s2"}));
    EXPECT_FALSE(bloc->isLoadingMore());
}

TEST_F(LiveBlocTest, AFailingFirstPageGivesTheErrorAndRetryStartsAgain) {
    LogCapture log;
    // The categories' error goes to the log, the page's error decides the state. The first text
    // contains a stream address, of which the log may keep the beginning but not the part checked
    // below.
    repo->categoriesError = std::make_exception_ptr(std::runtime_error("refus http://h/live/korva/s3cret/1.ts"));
    repo->pageError = std::make_exception_ptr(NetworkFailure(QStringLiteral("Pas de connexion")));
    started();
    // The message comes from the kind of failure, not from the text the exception carried.
    EXPECT_EQ(bloc->state(), LiveState::error(failureText(FailureKind::network)));
    EXPECT_EQ(log.count(QStringLiteral("[LiveBloc] ❌ Erreur chargement catégories: refus http://h/live/")), 1);
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();

    repo->pageError = nullptr;
    repo->categoriesError = nullptr;
    bloc->add(LiveStarted{});
    drainEvents();
    EXPECT_TRUE(bloc->state().isSuccess());
}

// Each row stops the controller at a different wait: the provider's refresh, a scan request, a
// running search. When the wait ends after close(), no state may follow.
TEST_F(LiveBlocTest, ClosingWhileAHandlerWaitsEmitsNothing) {
    TestHttpServer server;
    // The server's two-second answer follows the fake clock, so it stays pending until the test
    // advances it.
    server.setClock(clock);
    server.route("", "/slow", TestResponse::text("ok").after(2s));
    ASSERT_TRUE(server.listen());
    struct Case {
        const char* what;
        std::function<void()> before; // the start
        std::function<void()> after;
    };
    const Case cases[] = {
        {"provider refresh", [&] { repo->refreshDelay = 1s; }, [] {}},
        {"scan", [] {},
         [&] {
             bloc->add(LiveHealthScanStarted{});
             // Waits until the request has reached the server, so that the controller is closed
             // with a scan truly under way.
             ASSERT_TRUE(spinUntil([&] { return server.requestCount("/slow") == 1; }));
         }},
        {"search", [&] { repo->searchDelay = 1s; }, [&] { search("info"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The server outlives the rows, so its count starts again for each one.
        server.clearRequests();
        repo->channels = {channel("s1", "Sport 1", "b", server.url("/slow").toString()), channel("i1", "Info 1", "b")};
        // Runs after fresh(), which replaces the repository and would discard a delay set earlier.
        c.before();
        started();
        c.after();
        const size_t before = states.size();
        // Closed but not destroyed, so the waiting handlers come back to an object that still
        // exists.
        bloc->close();
        // Three seconds go past both the one-second delays and the two-second answer.
        clock->advance(3s);
        // Waits for the connections to end, so a late answer has had its chance to cause a state
        // before the count is compared.
        ASSERT_TRUE(spinUntil([&] { return server.openConnections() == 0; }));
        drainEvents();
        EXPECT_EQ(states.size(), before);
    }
}

} // namespace
