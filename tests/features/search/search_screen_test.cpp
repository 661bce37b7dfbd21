/*
 * Drives the real search screen in QML, with fake repositories behind it and a fake clock in place
 * of real time. A test fills the fakes or the preferences, calls load(), then types or submits
 * text, which moves the clock past the delays and lets queued events run. It then checks the items
 * on screen, the controller's state, the stored recent searches, the calls the live repository
 * received and the route opened by a tap. Helpers that use the field or the controller need load()
 * to have succeeded first.
 */
#include "support/qml_harness.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/state/player_args.h"
#include "features/search/presentation/search_bloc.h"
#include "features/search/presentation/search_screen_controller.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/hidden_ids.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include "../live/fake_live_repository.h"
#include "fake_catalogue_repositories.h"
#include "shared/load_status.h"

#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
// isVisible() also takes the parents into account, so an item inside a hidden view counts as not
// shown.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

class SearchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The locator is shared by the whole process, so it is emptied before this test registers
        // its own services.
        serviceLocator().reset();
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        // Each request builds a new bloc on the same fakes, so a test can still change what a fake
        // answers after the screen has loaded.
        l.registerFactory<SearchBloc>([this] {
            return std::make_shared<SearchBloc>(SearchBloc::Dependencies{live, series, vod, prefs, clock, nullptr});
        });
    }
    void TearDown() override {
        // The screen goes before its window, and both go before the services they use. Advancing
        // the clock in between lets timers still waiting run out while the locator is filled.
        scene.root.reset();
        scene.window.reset();
        clock->advance(60s);
        drainEvents();
        serviceLocator().reset();
    }

    QQuickItem* load() {
        auto* screen = scene.load("import Korvalune\nSearchScreen {}", 900, 700);
        if (!screen) return nullptr;
        // The controller and the field are borrowed from the loaded screen, so they must not be
        // used once TearDown has destroyed it.
        controller = qobject_cast<SearchScreenController*>(screen->property("controller").value<QObject*>());
        field = screen->property("queryField").value<QQuickItem*>();
        return screen;
    }
    // Typing: the field's text changes, then time passes (the typing delay and the controller's debounce).
    void type(const QString& text, std::chrono::milliseconds wait = 700ms) {
        field->setProperty("text", text);
        clock->advance(SearchScreenController::kTypingDelay);
        drainEvents();
        // The wait is the total time, counted from the change of text: by default 700 ms, less the
        // typing delay already spent. A wait shorter than that delay would make this step
        // negative. Events are drained between the two steps so that work started by the first
        // delay can set its own timer before time moves on.
        clock->advance(wait - SearchScreenController::kTypingDelay);
        drainEvents();
    }
    // The 404 page now shown, if any (a page the loader let go of may linger until deleted).
    QQuickItem* glitchPage() {
        // Asks the loader for its current item, since a search by object name could find an old
        // page that is not deleted yet.
        auto* loader = scene.find("glitchPage");
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    void submit(const QString& text) {
        field->setProperty("text", text);
        // Calls the controller directly, as pressing Enter would, so the clock has only the search
        // debounce to cover and not the typing delay.
        controller->submit(text);
        clock->advance(SearchBloc::kDebounce);
        drainEvents();
    }
    QStringList stored() {
        return prefs->getStringList(SearchScreenController::kRecentKey).value_or(QStringList{"<none>"});
    }
    AppRouter* router() { return serviceLocator().get<AppRouter>().get(); }

    // Declared before the fakes because members are initialised in order and the three
    // repositories take the clock.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<FakeLiveRepository> live = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<FakeVodRepository> vod = std::make_shared<FakeVodRepository>(clock);
    std::shared_ptr<FakeSeriesRepository> series = std::make_shared<FakeSeriesRepository>(clock);
    QmlScene scene;
    SearchScreenController* controller = nullptr;
    QQuickItem* field = nullptr;
};

TEST_F(SearchScreenTest, SubmittedQueriesAreRememberedNewestFirstFiveAtMost) {
    prefs->setStringList(SearchScreenController::kRecentKey, {"sport", "news", "films"});
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    EXPECT_EQ(controller->recentSearches(), (QStringList{"sport", "news", "films"}));
    EXPECT_TRUE(shown(scene.find("recentSearches")));

    // Without its spaces the text has one letter, too short to be kept, yet the repository
    // receives it with the spaces.
    submit(" a ");
    EXPECT_EQ(stored(), (QStringList{"sport", "news", "films"})) << "one letter is not kept";
    EXPECT_EQ(live->calls.last(), "search: a ") << "but it is searched, as typed";

    // A query already in the list moves to the front and is not added twice.
    submit("news");
    EXPECT_EQ(stored(), (QStringList{"news", "sport", "films"}));
    // From news, sport, films, the first two additions fill the five places. The third would make
    // six, so films, the oldest, falls out.
    for (const char* q : {"one", "two", "three"}) submit(q);
    EXPECT_EQ(stored(), (QStringList{"three", "two", "one", "news", "sport"})) << "the sixth drops the oldest";
    EXPECT_EQ(controller->recentSearches(), stored());

    // A chip puts its text in the field and searches it.
    type("");
    // Chips are numbered from zero in list order, so number 3 of three, two, one, news, sport is
    // news.
    click(scene.find("recentChip_3"));
    clock->advance(SearchBloc::kDebounce);
    drainEvents();
    EXPECT_EQ(textOf(field), "news");
    EXPECT_EQ(live->calls.last(), "search:news");
    EXPECT_EQ(stored().first(), "news");

    type("");
    click(scene.find("recentClear"));
    EXPECT_TRUE(controller->recentSearches().isEmpty());
    // Clearing removes the key itself and does not leave an empty list behind.
    EXPECT_FALSE(prefs->contains(SearchScreenController::kRecentKey));
    EXPECT_TRUE(shown(scene.find("searchPrompt")));
}

TEST_F(SearchScreenTest, AStoredValueThatIsNotAListReadsAsNoRecentSearches) {
    // A plain string sits under the key where a list is expected. It must read as no searches, and
    // the next submission replaces it with a proper list.
    prefs->setString(SearchScreenController::kRecentKey, "news");
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    EXPECT_TRUE(controller->recentSearches().isEmpty());
    EXPECT_TRUE(shown(scene.find("searchPrompt")));
    submit("sport");
    EXPECT_EQ(stored(), QStringList{"sport"});
}

TEST_F(SearchScreenTest, HiddenWordsRunTheirEffectOnceThenSearchLikeAnyText) {
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    SignalRecorder rainbow(controller, &SearchScreenController::rainbowRequested);
    SignalRecorder tvStatic(controller, &SearchScreenController::tvStaticRequested);

    type("Rainbow");
    EXPECT_EQ(rainbow.count(), 1);
    EXPECT_TRUE(live->calls.isEmpty()) << "the word is not searched";
    type("");
    // About 1.4 s of fake time separates the two, so the effect is still running and the word goes
    // to the repository as ordinary text.
    type("Rainbow"); // within 7 s
    EXPECT_EQ(rainbow.count(), 1);
    EXPECT_EQ(live->calls, QStringList{"search:Rainbow"});
    clock->advance(SearchScreenController::kRainbowTime);
    drainEvents();
    type("");
    // The lower-case form works as well, so the word is matched without regard to case.
    type("rainbow");
    EXPECT_EQ(rainbow.count(), 2) << "again once its 7 s are over";

    // Submitting takes the same path for hidden words as typing does: the effect runs, and the
    // word is neither stored nor searched.
    submit("snow");
    EXPECT_EQ(tvStatic.count(), 1);
    EXPECT_FALSE(prefs->contains(SearchScreenController::kRecentKey)) << "a hidden word is not remembered";
    EXPECT_FALSE(live->calls.contains("search:snow"));
}

TEST_F(SearchScreenTest, FourOhFourShowsThePageUntilDeletedTappedOrFiveSecondsPass) {
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    type("404");
    EXPECT_TRUE(controller->glitchShown());
    EXPECT_TRUE(shown(glitchPage()));
    EXPECT_EQ(glitchPage()->objectName(), "glitch404");
    EXPECT_FALSE(shown(scene.find("searchPrompt")));
    EXPECT_TRUE(live->calls.isEmpty());

    // Deleting the text closes the page at once, without waiting for its time to run out.
    type("");
    EXPECT_FALSE(controller->glitchShown());
    EXPECT_TRUE(shown(scene.find("searchPrompt"))) << "back to the idle view";

    type("404");
    ASSERT_TRUE(controller->glitchShown());
    // Part of the page's time already passed inside type(), so a full period from here is sure to
    // go beyond its end.
    clock->advance(SearchScreenController::kGlitchTime);
    drainEvents();
    EXPECT_FALSE(controller->glitchShown());
    EXPECT_EQ(textOf(field), "") << "the dismissal empties the field";
    EXPECT_EQ(controller->status(), LoadStatus::Initial);

    // Unlike the rainbow, this word shows its page again each time it is typed here, even 1.4 s
    // after the first.
    type("404");
    ASSERT_TRUE(shown(glitchPage()));
    click(glitchPage());
    drainEvents();
    EXPECT_FALSE(controller->glitchShown());
    EXPECT_EQ(textOf(field), "");
}

TEST_F(SearchScreenTest, ResultsAreOneListWithASectionPerKindThatFoundSomething) {
    VodItem movie;
    movie.id = "m1";
    // The name holds markup on purpose: read as rich text, it would lose its tags on screen and
    // show bold letters.
    movie.name = "<b>Bold</b> & Co";
    movie.categoryId = "films";
    movie.coverUrl = "http://127.0.0.1:9/m1.jpg";
    vod->items = {movie, VodItem{.id = "m2", .name = "Bold again", .categoryId = "films"}};
    ASSERT_TRUE(load()) << scene.errors.toStdString();

    type("bold");
    ASSERT_EQ(controller->status(), LoadStatus::Success);
    // Rows are created by the view after the controller has its results, so the test waits for the
    // first one. Row 0 is the section header, which makes result_1 the first movie.
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("result_1")); }));
    EXPECT_TRUE(shown(scene.find("sectionHeader_vod")));
    EXPECT_EQ(textOf(scene.find("sectionHeader_vod")), S::of()->moviesCount(2));
    EXPECT_EQ(controller->results()->rowCount(), 3) << "one header, two movies, nothing else";
    auto* first = scene.find("result_1");
    EXPECT_EQ(textOf(child(first, "tileTitle")), "<b>Bold</b> & Co");
    // The text property returns the source string even when it is drawn as markup, so the format
    // has to be checked as well.
    EXPECT_EQ(child(first, "tileTitle")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(textOf(child(first, "tileSubtitle")), "Film");

    click(first);
    EXPECT_EQ(router()->current().pattern, "/vod/:id");
    EXPECT_EQ(router()->current().pathParameters.value("id").toString(), "m1");
}

TEST_F(SearchScreenTest, AChannelWithoutLogoShowsThePlaceholderAndPlays) {
    Channel c;
    c.id = "c1";
    c.name = "TF1";
    c.categoryId = "news";
    c.streamUrl = "http://127.0.0.1:9/live/{cred}/{cred}/c1.ts";
    live->channels = {c};
    ASSERT_TRUE(load()) << scene.errors.toStdString();

    type("tf");
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("result_1")); }));
    auto* row = scene.find("result_1");
    EXPECT_TRUE(shown(child(row, "tilePlaceholder")));
    EXPECT_FALSE(shown(child(row, "tileImage")));
    EXPECT_EQ(textOf(child(row, "tileSubtitle")), "Chaîne live");
    EXPECT_EQ(textOf(scene.find("sectionHeader_channel")), S::of()->channelsCount(1));

    click(row);
    // Asserted, since the arguments read next make sense only for the player's route.
    ASSERT_EQ(router()->current().pattern, "/player");
    const auto args = PlayerArgs::fromVariant(router()->current().extra);
    ASSERT_TRUE(args);
    // The address reaches the player with its {cred} markers still in place, so filling them in is
    // not the screen's work.
    EXPECT_EQ(args->streamUrl, c.streamUrl);
    EXPECT_EQ(args->title, "TF1");
    EXPECT_TRUE(args->isLive);
    EXPECT_EQ(args->channelId, "c1");
    EXPECT_EQ(args->categoryId, "news");
}

// A result opens at the start of its list, the note on matches left out whole at its top, even when the
// list's rows were laid out before the note took its height.
TEST_F(SearchScreenTest, AResultOpensAtItsStartWithTheHiddenMatchesNoteWhole) {
    // The numbers are chosen for the steps below. "info" matches these twenty and Info Kids, which
    // is hidden. "info 1" matches Info 1 and Info 10 to 19, with none hidden. "club" matches Club
    // Med and the hidden Kids Club.
    for (int i = 0; i < 20; ++i)
        live->channels << Channel{
            .id = QStringLiteral("n%1").arg(i), .name = QStringLiteral("Info %1").arg(i), .categoryId = "news"};
    live->channels << Channel{.id = "k1", .name = "Info Kids", .categoryId = "kids"};
    live->channels << Channel{.id = "k2", .name = "Kids Club", .categoryId = "kids"};
    live->channels << Channel{.id = "c1", .name = "Club Med", .categoryId = "news"};
    hideCategories(*prefs, {"kids"});
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    auto* list = scene.find("searchResults");
    ASSERT_TRUE(list);
    const struct {
        const char* query;
        int hidden;
        const char* what;
    } steps[] = {
        {"info", 1, "many rows, one left out"},   {"info 1", 0, "many rows, none left out"}, {"", 0, "cleared"},
        {"info", 1, "again, from the idle page"}, {"club", 1, "one row, one left out"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        type(QString::fromLatin1(step.query));
        // An empty query has no rows to wait for. It is there to return to the idle page, so that
        // the next step opens the results afresh.
        if (!*step.query) continue;
        ASSERT_TRUE(spinUntil([&] { return shown(list) && controller->results()->rowCount() > 0; }));
        ASSERT_EQ(controller->hiddenMatches(), step.hidden);
        // The position is printed on failure, which shows how far the list had moved from its
        // start.
        EXPECT_TRUE(list->property("atYBeginning").toBool()) << list->property("contentY").toDouble();
        auto* note = scene.find("hiddenMatchesNote");
        ASSERT_EQ(shown(note), step.hidden > 0);
        // The note's top is measured in the list's coordinates, where a negative value would mean
        // that it is partly scrolled out above.
        if (step.hidden) { EXPECT_GE(note->mapToItem(list, QPointF(0, 0)).y(), 0); }
    }
}

TEST_F(SearchScreenTest, NoMatchAndErrorsHaveTheirViews) {
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    type("zzz");
    EXPECT_TRUE(shown(scene.find("noResults")));
    // One failing repository is enough for the error view, even though the others answer without
    // an error.
    vod->searchError = std::make_exception_ptr(std::runtime_error("disque plein"));
    // The text has to differ from the last one, because setting a property to the value it already
    // has signals no change and would start no search.
    type("zz");
    EXPECT_TRUE(shown(scene.find("searchError")));
    // The error's own words stay in the log; the screen says the kind of failure.
    EXPECT_EQ(textOf(scene.find("searchError")), S::of()->failureUnknown());
}

} // namespace
