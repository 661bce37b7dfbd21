/*
 * Runs one set of typed tests against the movie and the series list controller, so that both keep
 * the same behaviour. A test fills a fake repository with items, delays or errors, sends events to
 * the controller, and lets the work run by draining the event loop and moving a fake clock. It
 * then checks the current state, the states recorded on the way and the repository's log of calls.
 * Delays and errors have to be set before the event that is to meet them. Nothing that waits on
 * the clock finishes until a test advances it.
 */
#include "core/catalogue/category_name_cache.h"
#include "core/database/database_exception.h"
#include "core/errors/exceptions.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"
#include "core/parental/parental_control.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_use_case.h"
#include "features/series/presentation/series_bloc.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"
#include "features/vod/presentation/vod_bloc.h"
#include "platform/preferences_store.h"

#include "fake_catalogue_repository.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// What differs between the movie and the series controller, for the tests that run on both.
struct VodTwin {
    using Traits = VodListTraits;
    using Bloc = VodBloc;
    using Repo = FakeVodRepository;
    using Item = VodItem;
    // The same repository goes into both use cases and straight into the controller, so reads,
    // refreshes and favourites land in one call log and their order can be compared.
    static std::unique_ptr<Bloc> make(std::shared_ptr<Repo> repo, std::shared_ptr<PreferencesStore> prefs,
                                      std::shared_ptr<Clock> clock, std::shared_ptr<ParentalControl> parental) {
        return std::make_unique<Bloc>(std::make_shared<GetVodCategoriesUseCase>(repo),
                                      std::make_shared<GetVodItemsUseCase>(repo), repo, prefs, clock,
                                      std::move(parental));
    }
    // Expected when a start has nothing stored and the refresh fails for lack of a network; other
    // kinds of failure are compared with failureText() instead.
    static constexpr const char* kStartFailure = "Impossible de charger les films. Vérifiez votre connexion.";
    // Prefix of the controller's log lines. Tests append the rest of the message and count the
    // matches in a LogCapture.
    static constexpr const char* kLog = "[VodBloc] ❌ ";
    // Only the opening of the printed success state, since the items that follow differ from test
    // to test.
    static constexpr const char* kSuccessText = "VodState.success(items: [";
};

struct SeriesTwin {
    using Traits = SeriesListTraits;
    using Bloc = SeriesBloc;
    using Repo = FakeSeriesRepository;
    using Item = Series;
    static std::unique_ptr<Bloc> make(std::shared_ptr<Repo> repo, std::shared_ptr<PreferencesStore> prefs,
                                      std::shared_ptr<Clock> clock, std::shared_ptr<ParentalControl> parental) {
        return std::make_unique<Bloc>(std::make_shared<GetSeriesCategoriesUseCase>(repo),
                                      std::make_shared<GetSeriesUseCase>(repo), repo, prefs, clock,
                                      std::move(parental));
    }
    static constexpr const char* kStartFailure = "Impossible de charger les séries. Vérifiez votre connexion.";
    static constexpr const char* kLog = "[SeriesBloc] ❌ ";
    static constexpr const char* kSuccessText = "SeriesState.success(series: [";
};

template <class Twin>
class CatalogueBlocTest : public ::testing::Test {
protected:
    using Traits = typename Twin::Traits;
    using Item = typename Twin::Item;
    using State = typename Traits::State;

    // A table case starts from a new repository and no states, as a new test would.
    void startAfresh() {
        // The order matters: TearDown() still checks the recorded states, so they are cleared
        // after it, and the new repository has to exist before SetUp() fills it. The clock, the
        // preferences and the secure store are carried over from the case before.
        TearDown();
        states.clear();
        repo = std::make_shared<typename Twin::Repo>(clock);
        SetUp();
    }

    // The ids do not follow the names, so an expected order proves the sorting: by name the list
    // reads Dune, Mad Max, Matrix, which is d1, m2, m1. Profile 1 is the one the cached category
    // names are stored for later on.
    void SetUp() override {
        prefs->setInt("active_profile_id", 1);
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        parental->setIterationsForNewPins(1000);
        repo->categories = {{"a", "FR Action"}, {"b", "FR Drame"}};
        repo->items = {item("m1", "Matrix", "a"), item("d1", "Dune", "b"), item("m2", "Mad Max", "a")};
    }
    // Also called by startAfresh() between table cases, so it has to work when no controller has
    // been made yet and must leave the fixture fit for another SetUp().
    void TearDown() override {
        // Every success state carried empty counts.
        for (const State& s : states)
            if (s.isSuccess()) { EXPECT_TRUE(s.fields().categoryCounts.isEmpty()); }
        // The controller goes before the clock moves. Waits that are still open (the tests use
        // delays of 1 s, far below these 60 s) then run out without it, and draining lets their
        // tasks finish inside this test.
        bloc.reset();
        clock->advance(60s);
        drainEvents();
    }

    static Item item(const QString& id, const QString& name, const QString& category) {
        Item i;
        i.id = id;
        i.name = name;
        i.categoryId = category;
        return i;
    }
    // Counting names from 1000 keeps name order and number order the same: "a 1002" sorts before
    // "a 1010", where a plain "a 2" would come after "a 10". So a3 is at index 3, and "a 1005" is
    // the name of a5 alone.
    static QList<Item> many(const QString& category, int n) {
        QList<Item> out;
        for (int i = 0; i < n; ++i)
            out << item(category + QString::number(i), QStringLiteral("%1 %2").arg(category).arg(1000 + i), category);
        return out;
    }
    static QStringList ids(const QList<Item>& list) {
        QStringList out;
        for (const Item& i : list) out << i.id;
        return out;
    }

    // Connects before any event is sent, so the loading state is recorded too; the state the
    // controller is born with is not. A second call replaces the controller but keeps adding to
    // the same states list.
    typename Twin::Bloc& make() {
        bloc = Twin::make(repo, prefs, clock, parental);
        QObject::connect(bloc.get(), &CatalogueListSignals::stateChanged, [this] { states.push_back(bloc->state()); });
        return *bloc;
    }
    // Drains without moving the clock: with a refreshDelay set, this returns while the refresh is
    // still running and the stored page is showing.
    typename Twin::Bloc& started() {
        make().add(typename Traits::Started{});
        drainEvents();
        return *bloc;
    }
    void send(typename Traits::Event event) {
        bloc->add(std::move(event));
        drainEvents();
    }
    // The search waits on the clock for a pause in the typing, so the clock moves on by 300 ms
    // before the loop is drained. An empty query takes the same path and ends the search.
    void search(const QString& query) {
        bloc->add(typename Traits::Searched{query});
        clock->advance(300ms);
        drainEvents();
    }
    void select(std::optional<QString> id) { send(typename Traits::CategorySelected{std::move(id)}); }
    // Locking takes both a set of categories and a PIN. Called before started(), it makes the very
    // first read leave the categories out. The ASSERT ends this helper only, not the test that
    // called it.
    void lock(const QStringList& categories) {
        runTask(parental->setLockedCategories(categories));
        runTask(parental->setPIN("1234"));
        ASSERT_TRUE(parental->isLocked());
        drainEvents();
    }
    const State& state() const { return bloc->state(); }
    QStringList shownIds() const { return ids(state().fields().items); }

    // Has to stay above repo: members are initialised in the order they are declared, and the
    // repository's initialiser takes this clock.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    // Null until SetUp(), which builds a new one for each test and each table case.
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<typename Twin::Repo> repo = std::make_shared<typename Twin::Repo>(clock);
    std::unique_ptr<typename Twin::Bloc> bloc;
    // Each state the controller announced since make(), in order, so that tests can also check
    // what was shown only in passing.
    std::vector<State> states;
};

using Twins = ::testing::Types<VodTwin, SeriesTwin>;
// Each test below runs once per twin. The base class depends on the template parameter, which is
// why the bodies reach the fixture's members through this->.
TYPED_TEST_SUITE(CatalogueBlocTest, Twins);

// The refresh is held for 1 s, so exactly two states can have come by then: loading and the stored
// page. The call log shows the stored page being read before the refresh is asked for. Once the
// second has passed, Alien joins at the top, as the list is sorted by name.
TYPED_TEST(CatalogueBlocTest, StartShowsTheStoredPageThenTheRefreshedOne) {
    this->repo->refreshDelay = 1s;
    this->repo->afterRefresh = this->repo->items + QList<typename TestFixture::Item>{this->item("a1", "Alien", "a")};
    this->started();
    ASSERT_EQ(this->states.size(), 2u);
    EXPECT_EQ(this->states[0], TestFixture::State::loading());
    EXPECT_EQ(this->shownIds(), QStringList({"d1", "m2", "m1"}));
    EXPECT_EQ(this->state().fields().selectedCategoryId, std::nullopt);
    EXPECT_EQ(this->repo->calls, QStringList({"categories", "page:all@0", "refresh:all"}));

    this->clock->advance(1s);
    drainEvents();
    EXPECT_EQ(this->shownIds(), QStringList({"a1", "d1", "m2", "m1"}));
    EXPECT_TRUE(this->state().toString().startsWith(TypeParam::kSuccessText)) << this->state().toString().toStdString();
    EXPECT_TRUE(this->state().toString().endsWith(
        ", selectedCategoryId: null, searchQuery: null, isRefreshing: false, categoryCounts: {})"));
}

TYPED_TEST(CatalogueBlocTest, PagesOfFiftyAskForMoreAndShorterOnesDoNot) {
    struct Case {
        // A full page of 50 is the only sign that more may follow. With 49 stored no further read
        // happens; with 50 one read at offset 50 comes back empty and ends the paging; with 120
        // the reads at 50 and 100 bring 50 and 20 more.
        int stored;
        bool hasMoreAfterFirst;
        QStringList reads; // page reads after the first, for two load-more events
    };
    const Case cases[] = {{49, false, {}}, {50, true, {"page:all@50"}}, {120, true, {"page:all@50", "page:all@100"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        this->startAfresh();
        this->repo->items = TestFixture::many("a", c.stored);
        this->started();
        EXPECT_EQ(this->bloc->hasMore(), c.hasMoreAfterFirst);
        // Drops the calls made by the start, so that only the reads of the two load-more events
        // are compared.
        this->repo->calls.clear();
        this->send(typename TestFixture::Traits::LoadMore{});
        this->send(typename TestFixture::Traits::LoadMore{});
        EXPECT_EQ(this->repo->calls, c.reads);
        // Three reads of 50 can bring 150 at most, and none of the cases stores that many, so the
        // whole catalogue is expected: 49, 50 or 120 items.
        EXPECT_EQ(this->state().fields().items.size(), std::min(c.stored, 150));
        EXPECT_FALSE(this->bloc->isLoadingMore());
    }
}

// What a failed refresh leads to depends on the stored rows: with some, the first page stays as a
// success; with none, the state becomes an error whose text follows from the kind of exception.
TYPED_TEST(CatalogueBlocTest, StartFailuresOfTheProvider) {
    struct Case {
        const char* what;
        int stored;
        std::exception_ptr error;
        QString expected; // empty: success with the first 50 stored
    };
    const Case cases[] = {
        {"offline with 120 stored", 120, std::make_exception_ptr(NetworkException("Le serveur ne répond pas.")), {}},
        {"offline with nothing stored", 0, std::make_exception_ptr(NetworkException("x")),
         QString::fromUtf8(TypeParam::kStartFailure)},
        {"no network, as a failure", 0, std::make_exception_ptr(NetworkFailure("Pas de réseau")),
         QString::fromUtf8(TypeParam::kStartFailure)},
        // Anything else is said by its kind, never by the exception's text.
        {"a full disk with nothing stored", 0,
         std::make_exception_ptr(
             SqliteException(13, "database or disk is full", "executing INSERT INTO \"vod_items\"")),
         failureText(FailureKind::diskFull)},
        {"a web page for an answer", 0, std::make_exception_ptr(InvalidAnswerException()),
         failureText(FailureKind::invalidAnswer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->startAfresh();
        this->repo->items = TestFixture::many("a", c.stored);
        this->repo->refreshError = c.error;
        // Created after startAfresh(), so that the capture covers this case's start and nothing
        // from the case before. The failure has to be logged exactly once, even where the stored
        // list hides it from the state.
        LogCapture log;
        this->started();
        EXPECT_EQ(log.count(QString::fromUtf8(TypeParam::kLog) + "Erreur refresh: "), 1);
        if (c.expected.isEmpty()) {
            ASSERT_TRUE(this->state().isSuccess());
            EXPECT_EQ(this->shownIds(), TestFixture::ids(TestFixture::many("a", 50)));
        } else {
            EXPECT_EQ(this->state(), TestFixture::State::error(c.expected));
        }
    }
}

// A refresh that fails keeps the stored list and its chips and says in the user's words what failed.
TYPED_TEST(CatalogueBlocTest, AFailedRefreshKeepsTheListAndItsChipsAndSaysWhatFailed) {
    this->started();
    ASSERT_TRUE(this->state().isSuccess());
    // A copy taken before the failing refresh, since state() returns the controller's current
    // state and would show the new values afterwards.
    const auto before = this->state().fields();
    ASSERT_FALSE(before.categories.isEmpty());
    // Set after the start, whose own refresh has to succeed for there to be a list to keep.
    this->repo->refreshError = std::make_exception_ptr(InvalidAnswerException());
    this->send(typename TestFixture::Traits::Refreshed{});
    ASSERT_TRUE(this->state().isSuccess());
    EXPECT_EQ(this->state().fields().categories, before.categories);
    EXPECT_EQ(this->state().fields().items, before.items);
    EXPECT_FALSE(this->state().fields().isRefreshing);
    EXPECT_EQ(this->state().fields().refreshError, failureText(FailureKind::invalidAnswer));

    // The message lasts until the next refresh that succeeds, which clears it.
    this->repo->refreshError = nullptr;
    this->send(typename TestFixture::Traits::Refreshed{});
    EXPECT_TRUE(this->state().fields().refreshError.isEmpty());
}

// The chips of the last answer stand in when the categories cannot be read, and the failure is said above them.
// They are the profile's own: ids are the provider's, so another profile's chips would name categories this one
// does not have, and picking one would hide its own items.
TYPED_TEST(CatalogueBlocTest, TheLastChipsStandInWhenTheCategoriesFailAndTheFailureIsSaid) {
    // The names are stored for profile 1, which SetUp() made the active one. The category read
    // then fails, yet the items still load, so the state is a success that carries both the cached
    // chips and the network message.
    const QString key = TestFixture::Traits::categoryNamesKey();
    category_name_cache::store(*this->prefs, key, 1, this->repo->categories);
    this->repo->categoriesError = std::make_exception_ptr(NetworkException("Le serveur ne répond pas."));
    this->started();
    ASSERT_TRUE(this->state().isSuccess());
    EXPECT_EQ(this->state().fields().categories, this->repo->categories);
    EXPECT_EQ(this->state().fields().refreshError, failureText(FailureKind::network));
    EXPECT_EQ(this->shownIds(), QStringList({"d1", "m2", "m1"}));

    // Another profile whose categories fail as well, an HTML page for an answer.
    this->prefs->setInt("active_profile_id", 2);
    // Nothing is cached for profile 2 yet, so the chips have to be empty rather than those of
    // profile 1. The items do not depend on the chips and are shown all the same.
    this->repo->categoriesError = std::make_exception_ptr(InvalidAnswerException());
    this->started();
    ASSERT_TRUE(this->state().isSuccess());
    EXPECT_TRUE(this->state().fields().categories.isEmpty());
    EXPECT_EQ(this->shownIds(), QStringList({"d1", "m2", "m1"}));

    // The same id "a" under another name: comparing ids alone could not tell whose chips these
    // are, but "DE Kino" against "FR Action" does.
    const QList<Category> own{{"a", "DE Kino"}};
    category_name_cache::store(*this->prefs, key, 2, own);
    this->started();
    EXPECT_EQ(this->state().fields().categories, own);
    // Going back to profile 1 finds its names unchanged, so storing those of profile 2 under the
    // same key did not overwrite them.
    this->prefs->setInt("active_profile_id", 1);
    this->started();
    EXPECT_EQ(this->state().fields().categories, this->repo->categories);
}

// Nothing stored and a refresh that brings nothing is a valid result, not an error and not a
// loading state that never ends.
TYPED_TEST(CatalogueBlocTest, AProfileWithoutThisCatalogueEndsInAnEmptySuccess) {
    this->repo->categories = {};
    this->repo->items = {};
    this->started();
    ASSERT_TRUE(this->state().isSuccess());
    EXPECT_TRUE(this->state().fields().items.isEmpty());
}

// With nothing stored, the running refresh is a first load with its progress, whatever is picked meanwhile;
// an empty list is shown only once a refresh has ended with nothing.
TYPED_TEST(CatalogueBlocTest, AFirstLoadShowsItsProgressAndNeverAnEmptyListBeforeItEnds) {
    // The three ways a first load can end: 60 rows give a first page of 50, no rows give an empty
    // success, and a failure with nothing stored gives the error state.
    struct Case {
        const char* what;
        int found;
        bool fails;
    };
    const Case cases[] = {
        {"rows arrive", 60, false}, {"the provider has none", 0, false}, {"the refresh fails", 0, true}};
    constexpr qint64 kMiB = 1024 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->startAfresh();
        this->repo->items = {};
        this->repo->afterRefresh = TestFixture::many("a", c.found);
        this->repo->refreshDelay = 1s;
        if (c.fails) this->repo->refreshError = std::make_exception_ptr(NetworkException("x"));
        this->started();
        ASSERT_TRUE(this->state().isSuccess());
        EXPECT_TRUE(this->state().fields().isFirstLoad);
        // -1 stands for no count of rows reported yet, which keeps it apart from a reported count
        // of 0.
        EXPECT_EQ(this->state().fields().loadStored, -1);

        // No draining is needed after a progress report: the state already carries the new numbers
        // when the call returns.
        this->repo->progress->setReceived(2 * kMiB, 8 * kMiB);
        EXPECT_EQ(this->state().fields().loadReceived, 2 * kMiB);
        EXPECT_EQ(this->state().fields().loadTotal, 8 * kMiB);
        this->select(QStringLiteral("a"));
        EXPECT_TRUE(this->state().fields().isFirstLoad) << "a category picked meanwhile is still coming";
        // A count of stored rows adds to the progress and does not wipe the bytes received
        // earlier.
        this->repo->progress->setStored(1200);
        EXPECT_EQ(this->state().fields().loadStored, 1200);
        EXPECT_EQ(this->state().fields().loadReceived, 2 * kMiB);

        this->clock->advance(1s);
        drainEvents();
        ASSERT_FALSE(this->states.empty());
        // Walks through all recorded states but the last, because an empty list that is not a
        // first load is right only at the very end. This catches a short flash that a check of the
        // final state would miss.
        for (size_t i = 0; i + 1 < this->states.size(); ++i) {
            const auto& s = this->states[i];
            EXPECT_FALSE(s.isSuccess() && s.fields().items.isEmpty() && !s.fields().isFirstLoad)
                << "an empty list before the end, state " << i;
        }
        if (c.fails) {
            EXPECT_EQ(this->state(), TestFixture::State::error(QString::fromUtf8(TypeParam::kStartFailure)));
            continue;
        }
        ASSERT_TRUE(this->state().isSuccess());
        EXPECT_FALSE(this->state().fields().isFirstLoad);
        EXPECT_EQ(this->state().fields().loadStored, -1);
        EXPECT_EQ(this->state().fields().items.size(), std::min(c.found, 50));
        // Later reports of the shared progress no longer reach this list.
        const size_t told = this->states.size();
        // The progress object belongs to the repository and outlives the load. A controller still
        // listening would announce another state here, and the number of states would grow.
        this->repo->progress->setStored(5000);
        EXPECT_EQ(this->states.size(), told);
    }
}

// A read error has to end in the error state instead of leaving the loading state up, and Started
// sent to the same controller is the way out of it.
TYPED_TEST(CatalogueBlocTest, FailingDatabaseReadsEndTheLoadingInTheErrorViewAndRetryRecovers) {
    this->repo->firstPageError = std::make_exception_ptr(std::runtime_error("disk I/O error"));
    this->started();
    ASSERT_EQ(this->state().kind(), TestFixture::State::Kind::error);
    this->repo->firstPageError = nullptr;
    this->send(typename TestFixture::Traits::Started{});
    ASSERT_TRUE(this->state().isSuccess());

    // Category and search reads fail the same way.
    this->repo->firstPageError = std::make_exception_ptr(std::runtime_error("disk I/O error"));
    this->select(QStringLiteral("a"));
    EXPECT_EQ(this->state().kind(), TestFixture::State::Kind::error);
    // Started is sent again before the search, because outside a success the controller ignores
    // searches and the prepared search error would never be met.
    this->repo->firstPageError = nullptr;
    this->send(typename TestFixture::Traits::Started{});
    this->repo->searchError = std::make_exception_ptr(std::runtime_error("disk I/O error"));
    this->search("ma");
    EXPECT_EQ(this->state().kind(), TestFixture::State::Kind::error);
}

// The reload at the end of a refresh has to use the category selected at that moment, not the one
// from when the refresh began. Otherwise the list would jump back to all items one second after
// the choice.
TYPED_TEST(CatalogueBlocTest, ACategoryChosenDuringTheStartRefreshIsWhatItsReloadShows) {
    this->repo->refreshDelay = 1s;
    this->repo->afterRefresh = this->repo->items + QList<typename TestFixture::Item>{this->item("a1", "Alien", "a")};
    this->started();
    // The chips choose their first category after the first frame.
    this->select(QStringLiteral("a"));
    EXPECT_EQ(this->shownIds(), QStringList({"m2", "m1"}));
    this->clock->advance(1s);
    drainEvents();
    EXPECT_EQ(this->repo->calls.last(), "page:a@0");
    EXPECT_EQ(this->shownIds(), QStringList({"a1", "m2", "m1"}));
    EXPECT_EQ(this->state().fields().selectedCategoryId, std::optional<QString>("a"));
}

TYPED_TEST(CatalogueBlocTest, EventsOutsideASuccessAreIgnored) {
    // Keeps the first page unread, so the state stays at loading while the three events arrive.
    // The 300 ms that search() adds to the clock are too short to end it.
    this->repo->firstPageDelay = 1s;
    this->make().add(typename TestFixture::Traits::Started{});
    drainEvents();
    this->select(QStringLiteral("a"));
    this->send(typename TestFixture::Traits::Refreshed{});
    this->search("ma");
    // Neither a page of "a", nor a refresh, nor a search was asked for: the log holds just the
    // calls of the start.
    EXPECT_EQ(this->repo->calls, QStringList({"categories", "page:all@0"}));
    EXPECT_EQ(this->state(), TestFixture::State::loading());

    this->clock->advance(1s);
    drainEvents();
    this->repo->firstPageDelay = 0ms;
    this->repo->firstPageError = std::make_exception_ptr(std::runtime_error("disk I/O error"));
    this->send(typename TestFixture::Traits::Started{});
    ASSERT_EQ(this->state(), TestFixture::State::error(failureText(FailureKind::unknown)));
    // The log already holds the calls of both starts, so the test compares the count before and
    // after the ignored events.
    const int reads = int(this->repo->calls.size());
    this->select(QStringLiteral("a"));
    this->send(typename TestFixture::Traits::LoadMore{});
    EXPECT_EQ(this->repo->calls.size(), reads);
}

TYPED_TEST(CatalogueBlocTest, TypingRunsOneSearchAndClearingItShowsTheCategoryAgain) {
    this->started();
    this->select(QStringLiteral("a"));
    // The letters come 100 ms apart, less than the wait before a search, so each one starts the
    // wait again. Only the last text is searched for, and "mat" finds Matrix but not Mad Max.
    for (const char* q : {"m", "ma", "mat"}) {
        this->bloc->add(typename TestFixture::Traits::Searched{q});
        this->clock->advance(100ms);
        drainEvents();
    }
    this->clock->advance(300ms);
    drainEvents();
    EXPECT_EQ(this->repo->count("search:"), 1);
    EXPECT_EQ(this->repo->calls.last(), "search:mat");
    EXPECT_EQ(this->shownIds(), QStringList({"m1"}));
    EXPECT_EQ(this->state().fields().searchQuery, std::optional<QString>("mat"));

    // Clearing the search reads the first page of category "a" again: the selection made before
    // the typing outlives the search.
    this->search("");
    EXPECT_EQ(this->repo->calls.last(), "page:a@0");
    EXPECT_EQ(this->state().fields().searchQuery, std::nullopt);
    EXPECT_EQ(this->shownIds(), QStringList({"m2", "m1"}));
}

// With 60 items the first page leaves 10 unread, so hasMore() stays true throughout. That makes
// the load-more event during the search a real test: it has to be ignored although pages are left.
TYPED_TEST(CatalogueBlocTest, FavouritesFlipInTheListShownAndNoPageIsReadDuringASearch) {
    this->repo->items = TestFixture::many("a", 60);
    this->started();
    this->send(typename TestFixture::Traits::FavoriteToggled{"a3"});
    EXPECT_TRUE(this->state().fields().items[3].isFavorite);
    EXPECT_EQ(std::count_if(this->state().fields().items.begin(), this->state().fields().items.end(),
                            [](const auto& i) { return i.isFavorite; }),
              1);
    EXPECT_TRUE(this->bloc->hasMore());

    this->search("a 1005");
    ASSERT_EQ(this->shownIds(), QStringList({"a5"}));
    this->send(typename TestFixture::Traits::FavoriteToggled{"a5"});
    EXPECT_EQ(this->shownIds(), QStringList({"a5"}));
    EXPECT_TRUE(this->state().fields().items[0].isFavorite);
    EXPECT_EQ(this->state().fields().searchQuery, std::optional<QString>("a 1005"));
    // Counts the page reads so far, since the start has already made some; the load-more event
    // during the search must not add one.
    const int reads = this->repo->count("page:");
    this->send(typename TestFixture::Traits::LoadMore{});
    EXPECT_EQ(this->repo->count("page:"), reads);
    EXPECT_EQ(this->shownIds(), QStringList({"a5"}));

    // The pages come back with both flags, and paging goes on from where it stopped.
    this->search("");
    // Leaving the search shows the first 50 again, so the next read starts at offset 50 and brings
    // the last 10.
    this->send(typename TestFixture::Traits::LoadMore{});
    EXPECT_EQ(this->repo->calls.last(), "page:all@50");
    EXPECT_EQ(this->state().fields().items.size(), 60);
}

TYPED_TEST(CatalogueBlocTest, AFailedNextPageIsReadAgainAndAStalePageIsDropped) {
    this->repo->items = TestFixture::many("a", 60) + TestFixture::many("b", 3);
    this->repo->categories = {{"a", "FR Action"}, {"b", "FR Drame"}};
    this->started();
    this->repo->morePageError = std::make_exception_ptr(std::runtime_error("busy"));
    // A copy to compare the whole state with: a failed next page changes nothing the user sees and
    // leaves only a log line.
    const auto before = this->state();
    LogCapture log;
    this->send(typename TestFixture::Traits::LoadMore{});
    EXPECT_EQ(this->state(), before);
    EXPECT_EQ(log.count(QString::fromUtf8(TypeParam::kLog) + "Erreur load more: busy"), 1);
    this->repo->morePageError = nullptr;
    this->send(typename TestFixture::Traits::LoadMore{});
    // Two reads at the same offset: the failed one did not move the paging on, so no rows are
    // skipped. The 50 shown and the 13 left make 63.
    EXPECT_EQ(this->repo->count("page:all@50"), 2);
    EXPECT_EQ(this->state().fields().items.size(), 63);

    // A next page still running when another category is chosen never reaches the new list.
    this->select(QStringLiteral("a"));
    // The next page of "a" takes 1 s and is overtaken by the choice of "b". When it arrives it may
    // neither add its rows to the three of "b" nor change hasMore() for them.
    this->repo->morePageDelay = 1s;
    this->send(typename TestFixture::Traits::LoadMore{});
    this->select(QStringLiteral("b"));
    this->clock->advance(1s);
    drainEvents();
    EXPECT_EQ(this->shownIds(), QStringList({"b0", "b1", "b2"}));
    EXPECT_FALSE(this->bloc->hasMore());
}

// The lock is in place before the start, so the chips and the first page leave category "a" out
// from the beginning, and selecting it by its id changes nothing.
TYPED_TEST(CatalogueBlocTest, LockedCategoriesStayOutWhileLockedAndTheLockReloads) {
    this->repo->categories = {{"a", "FR Action"}, {"b", "FR Drame"}, {"c", "FR Kids"}};
    this->repo->items << this->item("k1", "Kiki", "c");
    this->lock({"a"});
    this->started();
    QStringList chips;
    for (const Category& c : this->state().fields().categories) chips << c.id;
    EXPECT_EQ(chips, QStringList({"b", "c"}));
    EXPECT_EQ(this->shownIds(), QStringList({"d1", "k1"}));
    this->select(QStringLiteral("a"));
    EXPECT_EQ(this->shownIds(), QStringList({"d1", "k1"}));
    this->search("ma");
    EXPECT_TRUE(this->state().fields().items.isEmpty());
    // The locked ids are handed to the repository with the search. Both titles that contain "ma"
    // are in category "a", so the result is empty.
    EXPECT_EQ(this->repo->searchExclusions.last(), QSet<QString>({"a"}));

    // Unlocking (the right PIN) brings the category back with the first page.
    this->select(QStringLiteral("c"));
    // No event is sent here: the controller notices the unlocking by itself and reloads. The
    // selected category "c" is kept, and the page is read with no exclusions.
    ASSERT_TRUE(runTask(this->parental->verifyPIN("1234")));
    drainEvents();
    ASSERT_FALSE(this->parental->isLocked());
    chips.clear();
    for (const Category& c : this->state().fields().categories) chips << c.id;
    EXPECT_EQ(chips, QStringList({"a", "b", "c"}));
    EXPECT_EQ(this->shownIds(), QStringList({"k1"}));
    EXPECT_EQ(this->repo->pageExclusions.last(), QSet<QString>());
}

// Closes the controller while its refresh is still running. Neither the end of that refresh nor an
// event sent afterwards may announce a state. The object itself lives on until TearDown(), so it
// can still be called.
TYPED_TEST(CatalogueBlocTest, AClosedControllerEmitsNothing) {
    this->repo->refreshDelay = 1s;
    this->started();
    const size_t before = this->states.size();
    this->bloc->close();
    this->clock->advance(1s);
    drainEvents();
    this->send(typename TestFixture::Traits::Refreshed{});
    EXPECT_EQ(this->states.size(), before);
}

} // namespace
