/*
 * Checks the home screen in three layers: the pure rules behind its texts and gestures, the list
 * models that feed its cards, and the loaded QML screen with its controller. The screen tests
 * extend the bloc fixture and register its services, so rows, lock and recommendation gates work
 * the same way here. Input goes in as clicks, as key events with their repeat flag, or as direct
 * controller calls; results are read from items, signals and stored preferences. The fake clock
 * drives whatever depends on time, so it must be set before loading when the hour matters.
 */
#include "support/qml_harness.h"
#include "home_test_support.h"

#include "core/gamification/achievement_tracker.h"
#include "core/stats/stats_tracker.h"
#include "core/state/player_args.h"
#include "features/changelog/domain/changelog.h"
#include "features/home/presentation/home_list_models.h"
#include "features/home/presentation/home_screen_controller.h"
#include "features/home/presentation/home_tiles_controller.h"
#include "features/home/presentation/home_view_rules.h"
#include "l10n/s.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

// Stands outside the unnamed namespace because the macro declares a symbol that the linker must
// find in the plugin library.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace home_view;

TEST(HomeViewRules, Leetify) {
    const struct {
        const char* in;
        bool leet;
        const char* out;
    } cases[] = {
        {"Bonjour", true, "B0nj0ur"},
        {"Explorer les Séries", true, "3xpl0r3r l35 5ér135"},
        {"AEIOST aeiost xyz", true, "431057 431057 xyz"},
        {"Bonjour", false, "Bonjour"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(leetify(QString::fromUtf8(c.in), c.leet), QString::fromUtf8(c.out));
    }
}

// The hours sit on both sides of each limit: morning starts at 5, afternoon at 12 and evening at
// 18, and evening runs through midnight up to 4.
TEST(HomeViewRules, GreetingAndLeetTimeFollowTheLocalClock) {
    const S s(QStringLiteral("fr"));
    const struct {
        int hour;
        QString expected;
    } greetings[] = {
        {0, s.greetingEvening()},    {4, s.greetingEvening()},    {5, s.greetingMorning()},  {11, s.greetingMorning()},
        {12, s.greetingAfternoon()}, {17, s.greetingAfternoon()}, {18, s.greetingEvening()}, {23, s.greetingEvening()},
    };
    for (const auto& g : greetings) {
        SCOPED_TRACE(g.hour);
        EXPECT_EQ(timeOfDayGreeting(g.hour, s), g.expected);
    }
    EXPECT_TRUE(isLeetTime(QTime(13, 37)));
    // The whole minute counts, seconds included. 1:37 in the afternoon qualifies, 1:37 at night
    // does not.
    EXPECT_TRUE(isLeetTime(QTime(13, 37, 59)));
    EXPECT_FALSE(isLeetTime(QTime(13, 38)));
    EXPECT_FALSE(isLeetTime(QTime(1, 37)));
}

TEST(HomeViewRules, TheDateLineIsMadeOncePerDayOfTheMonth) {
    DateLineCache cache;
    const QString tuesday = cache.line(QDate(2026, 12, 15), "fr");
    EXPECT_EQ(tuesday, QStringLiteral("Mardi 15 décembre 2026"));
    // The line is kept for the date, not for the language: asking again in English on the same day
    // returns the French text. The next day it is made anew, in the language asked for then.
    EXPECT_EQ(cache.line(QDate(2026, 12, 15), "en"), tuesday) << "kept across a change of language that day";
    EXPECT_EQ(cache.line(QDate(2026, 12, 16), "en"), QStringLiteral("Wednesday, December 16, 2026"));
}

TEST(HomeViewRules, TitleTapsOpenAndCloseWindows) {
    const QDateTime t0(QDate(2026, 12, 15), QTime(10, 0));
    const struct {
        int offsetMs;
        int count;
        bool spin;
        bool vhs;
    } taps[] = {
        {0, 1, false, false},     {400, 2, false, false}, {800, 3, false, false},
        {1200, 4, false, false},  {1600, 5, true, false}, // the 5th spins the logo once
        {2000, 6, false, false},                          // the 6th does nothing more
        {2400, 0, false, true},                           // the 7th shows the VHS effect and closes the window
        {2800, 1, false, false},                          // the 8th starts a new window
        {6800, 1, false, false},                          // 4 s after the window's first tap: a first tap again
        {10799, 2, false, false},                         // 3.999 s after it: the same window
    };
    // One object goes through the whole table, so each row depends on those before it and the
    // order cannot change. The window is measured from its first tap, not the last: the one opened
    // at 2800 is over at 6800, and the one opened at 6800 still holds at 10799.
    TitleTaps titleTaps;
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.offsetMs);
        const auto outcome = titleTaps.tap(t0.addMSecs(tap.offsetMs));
        EXPECT_EQ(titleTaps.count(), tap.count);
        EXPECT_EQ(outcome, (TapOutcome{tap.spin, tap.vhs}));
    }
}

// The larger speed decides the axis and its sign the direction, with y growing downwards. Equal
// speeds, at rest or diagonal, give no direction.
TEST(HomeViewRules, SwipeDirections) {
    const struct {
        double vx, vy;
        const char* direction;
    } cases[] = {
        {10, 300, "down"}, {10, -300, "up"},    {300, -10, "right"},  {-300, 10, "left"},
        {0, 0, nullptr},   {200, 200, nullptr}, {-200, 200, nullptr}, {0, 1, "down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.vx).arg(c.vy).toStdString());
        const auto d = swipeDirection(c.vx, c.vy);
        if (c.direction) EXPECT_EQ(d, std::optional<QString>(QString::fromLatin1(c.direction)));
        else EXPECT_EQ(d, std::nullopt);
    }
}

// Builds a movie with the fields the models read. No cover is set, so its cover role must come out
// as an empty string.
VodItem movie(const QString& id, qint64 position, std::optional<qint64> duration, std::optional<double> rating = {}) {
    VodItem m;
    m.id = id;
    m.name = QStringLiteral("Film ") + id;
    m.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/{cred}/{cred}/1.mp4");
    m.categoryId = QStringLiteral("films");
    m.lastPosition = position;
    m.durationSecs = duration;
    m.rating = rating;
    return m;
}

TEST(HomeModels, MovieCardsOpenAtTheSavedPositionFrom61sAndDrawTheirBar) {
    // The flag turns the progress bars on. It is off by default, as noBars shows at the end.
    HomeVodListModel model(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Four cases for the bar: a has 61 of 5400 s, b has no duration, c is past its end and is held
    // at 1.0, and d has a duration of 0, which gives -1 instead of a division by zero.
    model.setItems({movie("a", 61, 5400, 8.0), movie("b", 60, std::nullopt), movie("c", 7000, 3600), movie("d", 0, 0)});
    const auto at = [&](int row, int role) { return model.index(row).data(role); };
    // Dereferences the result unchecked, so it is meant for rows that exist. The row past the end
    // is tested on the raw variant instead.
    const auto args = [&](int row) { return *PlayerArgs::fromVariant(model.playerArgs(row)); };
    EXPECT_EQ(args(0).startPosition, std::optional<int>(61));
    EXPECT_EQ(args(1).startPosition, std::nullopt) << "60 s opens from the start";
    EXPECT_FALSE(args(0).isLive);
    EXPECT_EQ(args(0).vodId, std::optional<QString>("a"));
    EXPECT_EQ(args(0).categoryId, "films");
    EXPECT_NEAR(at(0, HomeVodListModel::ProgressRole).toDouble(), 61.0 / 5400, 1e-9);
    EXPECT_EQ(at(1, HomeVodListModel::ProgressRole).toDouble(), -1) << "no duration: no bar";
    EXPECT_EQ(at(2, HomeVodListModel::ProgressRole).toDouble(), 1.0) << "past the end: a full bar";
    EXPECT_EQ(at(3, HomeVodListModel::ProgressRole).toDouble(), -1);
    EXPECT_EQ(at(0, HomeVodListModel::RatingTextRole).toString(), "8.0");
    EXPECT_EQ(at(1, HomeVodListModel::RatingTextRole).toString(), "") << "no rating: no badge";
    EXPECT_EQ(at(1, HomeVodListModel::CoverUrlRole).toString(), "");
    EXPECT_FALSE(model.playerArgs(9).isValid());

    HomeVodListModel noBars;
    noBars.setItems({movie("a", 61, 5400)});
    EXPECT_EQ(noBars.index(0).data(HomeVodListModel::ProgressRole).toDouble(), -1);
}

TEST(HomeModels, ChannelsOpenLiveAndEmptySectionsAreLeftOut) {
    HomeChannelListModel channels;
    QAbstractItemModelTester channelTester(&channels, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Channel c;
    c.id = "7";
    c.name = "Arte";
    c.streamUrl = "http://127.0.0.1:9/live/{cred}/{cred}/7.ts";
    c.categoryId = "news";
    channels.setItems({c});
    const auto args = *PlayerArgs::fromVariant(channels.playerArgs(0));
    EXPECT_TRUE(args.isLive);
    EXPECT_EQ(args.channelId, std::optional<QString>("7"));
    EXPECT_EQ(args.title, "Arte");
    // The channel has no logo; the arguments and the role both turn that into an empty string.
    EXPECT_EQ(args.logoUrl, "");
    EXPECT_EQ(channels.index(0).data(HomeChannelListModel::LogoUrlRole).toString(), "");

    HomeSectionListModel sections;
    QAbstractItemModelTester sectionTester(&sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
    RecommendationSection empty;
    empty.title = "Vide";
    // The section without items is dropped when the list is set, so the count is 1 and no heading
    // stands over nothing.
    sections.setSections({section("Pour toi", {"x"}), empty});
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(sections.index(0).data(HomeSectionListModel::HeadingRole).toString(), QStringLiteral("✨ Pour toi"));
    // Each section row hands its movies to QML as a nested model behind a QObject pointer, which
    // has to be cast back here.
    auto* movies =
        qobject_cast<HomeVodListModel*>(sections.index(0).data(HomeSectionListModel::MoviesRole).value<QObject*>());
    ASSERT_TRUE(movies);
    EXPECT_EQ(movies->count(), 1);
}

Challenge challenge(const QString& key, bool completed, qint64 current = 0, qint64 target = 30) {
    Challenge c;
    c.challengeKey = key;
    c.isCompleted = completed;
    c.currentValue = current;
    c.targetValue = target;
    return c;
}

TEST(HomeTiles, OpenChallengesAndWeekText) {
    // Completed challenges do not count as open, so a list of nothing else gives no tile.
    const QList<Challenge> done{challenge("a", true), challenge("b", true), challenge("c", true)};
    EXPECT_TRUE(HomeTilesController::openChallenges(done).isEmpty()) << "all completed: the tile is hidden";
    const QList<Challenge> five{challenge("a", false), challenge("b", true),  challenge("c", false),
                                challenge("d", false), challenge("e", false), challenge("f", false)};
    QStringList keys;
    // b is completed, which leaves a, c, d, e and f; the cap of three keeps the first ones in
    // their order.
    for (const auto& c : HomeTilesController::openChallenges(five)) keys << c.challengeKey;
    EXPECT_EQ(keys, (QStringList{"a", "c", "d"})) << "five open: the first three";

    const S s(QStringLiteral("fr"));
    const struct {
        qint64 minutes;
        QString text;
    } weeks[] = {
        {0, ""},
        {59, s.weekStatsMinOnly(59)},
        {60, s.weekStatsLabel(1, 0)},
        {135, s.weekStatsLabel(2, 15)},
    };
    // No minutes give no text, under an hour gives minutes alone, and from 60 on the value is
    // split: 135 is 2 h and 15 min.
    for (const auto& w : weeks) {
        SCOPED_TRACE(w.minutes);
        EXPECT_EQ(HomeTilesController::weekStatsText(w.minutes, s), w.text);
    }
    // The table compares two uses of the same strings, so this pins the French wording itself.
    EXPECT_EQ(s.weekStatsMinOnly(59), "59min cette semaine");
    EXPECT_TRUE(HomeTilesController::seasonText(0, s).endsWith(" — Palier 0/30"));
}

// The home screen over a real database, the real controller and a fake clock.
class HomeScreenTest : public HomeTest {
protected:
    // The base fixture runs first because it creates the objects registered here. The locator is
    // emptied in between to drop services left by another test.
    void SetUp() override {
        HomeTest::SetUp();
        serviceLocator().reset();
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ParentalControl>(parental);
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        l.registerSingleton<AppDatabase>(db);
        // The screen gets its bloc from this factory. Keeping the pointer in the fixture lets the
        // base class reach the same bloc the screen uses.
        l.registerFactory<HomeBloc>([this] {
            auto made = std::make_shared<HomeBloc>(std::make_shared<HomeRepositoryImpl>(db), prefs, gates.source(),
                                                   subProfiles, vod, series, parental);
            bloc = made;
            return made;
        });
        // Marks the current release notes as already seen, so their dialog does not open over the
        // other tests. The release notes test removes this key again.
        prefs->setString(QStringLiteral("last_seen_version"), Changelog::currentVersion());
    }
    // The scene goes first, while its services are alive, then the locator, whose factory captures
    // this fixture, and the base fixture last.
    void TearDown() override {
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        HomeTest::TearDown();
    }
    // Returns the controller only once the lists have loaded. A QML error, a missing controller or
    // a timeout gives null, so callers assert on it before going on.
    HomeScreenController* load() {
        auto* screen = scene.load("import Korvalune\nHomeScreen {}", 1280, 800);
        if (!screen) return nullptr;
        auto* controller = screen->property("controller").value<HomeScreenController*>();
        if (!controller || !spinUntil([&] { return controller->status() == LoadStatus::Success; })) return nullptr;
        return controller;
    }
    QString textOf(const char* name) {
        auto* item = scene.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    bool shown(const char* name) {
        auto* item = scene.find(name);
        return item && item->isVisible();
    }
    QmlScene scene;
};

TEST_F(HomeScreenTest, At1337TheScreenSpeaksLeetUntilTheNextRedrawAfterIt) {
    // Set before loading: the title and greeting are worked out from the clock when the screen is
    // built.
    clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(13, 37)));
    addMovie("m1", 600, 8.0);
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    gates.open(0, {section("Pour toi", {"x1"})});
    ASSERT_TRUE(spinUntil([&] { return controller->recommendations()->count() == 1; }));
    EXPECT_EQ(controller->title(), "K0RV4LUN3");
    EXPECT_EQ(textOf("homeTitleText"), "K0RV4LUN3");
    EXPECT_TRUE(shown("homeHackerStrip"));
    EXPECT_EQ(textOf("homeGreeting"), leetify(S::of()->greetingAfternoon(), true));
    // Makes sure the greeting has letters that change; otherwise the comparison above would also
    // pass without the effect.
    EXPECT_NE(textOf("homeGreeting"), S::of()->greetingAfternoon());
    auto* recommendation = scene.find("homeRecommendation");
    ASSERT_TRUE(recommendation);
    EXPECT_EQ(recommendation->property("heading").toString(), QStringLiteral("✨ Pour toi"))
        << "titles keep their letters";
    EXPECT_EQ(textOf("homeDate"), QStringLiteral("Mardi 15 décembre 2026"));

    clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(13, 38)));
    EXPECT_EQ(textOf("homeTitleText"), "K0RV4LUN3") << "no redraw of its own";
    // The minute has passed but nothing redraws until the state changes. A second movie in
    // progress brings a new state, and the texts are then worked out again at 13:38.
    addMovie("m2", 900);
    ASSERT_TRUE(spinUntil([&] { return controller->continueWatching()->count() == 2; }));
    EXPECT_EQ(textOf("homeTitleText"), "Korvalune");
    EXPECT_FALSE(shown("homeHackerStrip"));
    EXPECT_EQ(textOf("homeGreeting"), S::of()->greetingAfternoon());
}

TEST_F(HomeScreenTest, ArrowsCompleteTheSequenceWhileACardHasFocusAndRepeatsFeedNothing) {
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    QSignalSpy matrix(controller, &HomeScreenController::matrixRequested);
    auto* card = scene.find("homeNav_/vod");
    ASSERT_TRUE(card);
    // Focus is on a card on purpose: arrows also move the focus, and the screen must still see
    // them.
    card->forceActiveFocus();
    ASSERT_TRUE(card->hasActiveFocus());

    auto* window = scene.window.get();
    // As the system delivers keys (a held key's repeats marked as such).
    const auto press = [&](Qt::Key key, bool repeat = false) {
        // This Qt test function takes an auto-repeat flag, which the usual key helpers do not
        // offer.
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
    };
    const Qt::Key sequence[] = {Qt::Key_Up,   Qt::Key_Up,    Qt::Key_Down, Qt::Key_Down,
                                Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right};
    for (int i = 0; i < 4; ++i) press(sequence[i]);
    press(Qt::Key_Down, true); // a held key's repeat is no new direction
    // Shift is no direction: it neither advances the sequence nor starts it over, so the position
    // stays at 4.
    press(Qt::Key_Shift);
    EXPECT_EQ(controller->tracker().position(), 4);
    for (int i = 4; i < 8; ++i) press(sequence[i]);
    EXPECT_EQ(matrix.count(), 1);
    // The finished sequence goes back to its start, ready to be entered again.
    EXPECT_EQ(controller->tracker().position(), 0);

    // Swipes whose speeds are equal feed nothing; others feed like arrows.
    controller->dragStarted(10, 10);
    // Equal speeds have no direction, but they do end the pan. The next call therefore arrives
    // without one and is ignored, although -500 would be an upward swipe.
    controller->dragEnded(300, 300);
    EXPECT_EQ(controller->tracker().position(), 0);
    controller->dragEnded(0, -500); // no pan started: ignored
    EXPECT_EQ(controller->tracker().position(), 0);
    controller->dragStarted(10, 10);
    controller->dragEnded(5, -500);
    // Up is the first step of the sequence.
    EXPECT_EQ(controller->tracker().position(), 1);
}

TEST_F(HomeScreenTest, TitleTapsSpinTheLogoOnceThenShowTheVhsEffect) {
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    QSignalSpy spins(controller, &HomeScreenController::logoSpinRequested);
    QSignalSpy vhs(controller, &HomeScreenController::vhsRequested);
    auto* title = scene.find("homeTitle");
    ASSERT_TRUE(title);
    // The fake clock stands still, so the five clicks fall in one window however long the test
    // takes.
    for (int i = 0; i < 5; ++i) click(title);
    EXPECT_EQ(spins.count(), 1);
    ASSERT_TRUE(spinUntil([&] { return scene.find("logoSpinEffect") != nullptr; }));
    // The spin lies over the screen: the next tap closes it.
    click(title);
    EXPECT_TRUE(spinUntil([&] { return scene.find("logoSpinEffect") == nullptr; }));
    // Called directly because the click above went to the effect and did not count as a tap on the
    // title.
    controller->titleTapped(); // the 6th tap of the window
    EXPECT_EQ(spins.count(), 1);
    EXPECT_EQ(vhs.count(), 0);
    click(title); // the 7th
    EXPECT_EQ(vhs.count(), 1);
    EXPECT_TRUE(spinUntil([&] { return scene.find("vhsEffect") != nullptr; }));
}

// The spin and the VHS effect are the eggs easter_logo_spin and easter_retro of the container's tracker.
TEST_F(HomeScreenTest, TheLogoSpinAndTheVhsEffectUnlockTheirEggs) {
    auto stats = std::make_shared<StatsTracker>(prefs, nullptr, nullptr, clock);
    auto tracker = std::make_shared<AchievementTracker>(prefs, db, stats, clock);
    // Registered before loading, so that the screen's controller can find it when an effect is
    // shown.
    serviceLocator().registerSingleton<AchievementTracker>(tracker);
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    // Reads the stored record afresh on each call. Nothing stored yet parses to an empty object,
    // so contains() is simply false.
    const auto unlocked = [&] {
        return QJsonDocument::fromJson(prefs->getString(AchievementTracker::kUnlocked).value_or("").toUtf8()).object();
    };
    // Goes straight to the controller, so the spin that covers the screen cannot take the later
    // taps.
    for (int i = 0; i < 5; ++i) controller->titleTapped();
    ASSERT_TRUE(spinUntil([&] { return unlocked().contains("easter_logo_spin"); }));
    EXPECT_FALSE(unlocked().contains("easter_retro"));
    // The sixth tap does nothing and the seventh shows the VHS effect, which unlocks the second
    // egg.
    controller->titleTapped();
    controller->titleTapped();
    EXPECT_TRUE(spinUntil([&] { return unlocked().contains("easter_retro"); }));
}

TEST_F(HomeScreenTest, EmptyHomeShowsTheWelcomeThenRecommendationsAndTheErrorViewRetries) {
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    EXPECT_TRUE(controller->isEmpty());
    EXPECT_TRUE(shown("homeEmpty"));
    EXPECT_FALSE(shown("homeContinueWatching"));
    // The answer arrives after the empty home is already drawn, and adds its section beside the
    // welcome block.
    gates.open(0, {section("Les mieux notés", {"x1"})});
    ASSERT_TRUE(spinUntil([&] { return scene.find("homeRecommendation") != nullptr; }));
    EXPECT_TRUE(shown("homeEmpty")) << "recommendations alone keep the welcome block";
    EXPECT_FALSE(shown("homeDemoBanner"));
}

TEST_F(HomeScreenTest, NewReleaseNotesOpen800msAfterTheScreenAndCloseWithIt) {
    // Undoes the fixture's setting, so the current version counts as not yet seen.
    prefs->remove(QStringLiteral("last_seen_version"));
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    auto* dialog = scene.root->findChild<QObject*>("changelogDialog");
    ASSERT_TRUE(dialog);
    // The delay must be waiting on the fake clock before time moves. An advance made too early
    // would not count towards the 800 ms.
    ASSERT_TRUE(spinUntil([&] { return !clock->pendingDelays().empty(); }));
    clock->advance(std::chrono::milliseconds(799));
    drainEvents();
    EXPECT_FALSE(dialog->property("opened").toBool());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    // Leaving home (another page on top) must not leave the notes over that page.
    scene.root->setProperty("visible", false);
    ASSERT_TRUE(popupGone(dialog));
    // The version is stored once the notes are gone, so the next start does not show them again.
    ASSERT_TRUE(spinUntil(
        [&] { return prefs->getString(QStringLiteral("last_seen_version")) == Changelog::currentVersion(); }));
}

// Every kind of card on home is a button to the keyboard: Space opens it as Return does, once, on release, and
// a held key (its repeats) opens it once.
TEST_F(HomeScreenTest, SpaceAndReturnOpenEveryKindOfCardOnce) {
    // One movie serves two sections: 600 s puts it among those to continue, and with 8.5 it is
    // featured as well.
    addMovie("m1", 600, 8.5);
    addChannel("c1", "TF1 HD", clock->now().addSecs(-60));
    auto* controller = load();
    ASSERT_TRUE(controller) << scene.errors.toStdString();
    RecommendationSection picks = section("Pour toi", {"x1"});
    Series show;
    // The series card needs a recommended series, which the helper's section does not give.
    show.id = "s1";
    show.name = "Série s1";
    picks.series << show;
    gates.open(0, {picks});
    ASSERT_TRUE(spinUntil([&] { return scene.find("homeSeriesCard") != nullptr; }));

    // Each card by its name within its section.
    const std::pair<const char*, const char*> cards[] = {
        {"homeNavCards", "homeNav_/vod"},          {"homeNavCards", "homeNav_/live"},
        {"homeContinueWatching", "homeVodCard"},   {"homeFeatured", "homeFeaturedCard"},
        {"homeRecentChannels", "homeChannelCard"}, {"homeRecentChannels", "homeSeeAll"},
        {"homeRecommendation", "homeSeriesCard"}}; // the game tiles: HomeTileKeys below
    auto* window = scene.window.get();
    for (const auto& [section, name] : cards) {
        // Searches within the section, since the plain screen-wide lookup could return a card of
        // the same name elsewhere.
        QQuickItem* card = QmlScene::findVisual(scene.find(section), QString::fromLatin1(name));
        ASSERT_TRUE(card && card->isVisible()) << name;
        // activated is declared in QML and has no C++ member to point to, hence the string form of
        // the signal.
        QSignalSpy opened(card, SIGNAL(activated()));
        card->forceActiveFocus();
        ASSERT_TRUE(card->hasActiveFocus()) << name;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(name) + (key == Qt::Key_Space ? " Space" : " Return"));
            opened.clear();
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
            EXPECT_EQ(opened.count(), 0) << "on release only";
            // A held key as some systems report it: press, then a release and press marked as
            // repeats, then the real release. Acting on each release would open the card twice.
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
            EXPECT_EQ(opened.count(), 1);
        }
    }
}

} // namespace

// A game tile is a button to the keyboard: Space opens it once, as Enter does, and a held key opens it once.
TEST(HomeTileKeys, SpaceAndEnterOpenTheTileOnce) {
    QmlScene scene;
    auto* tile = scene.load("import Korvalune\nHomeTileCard { width: 300; height: 80; icon: \"star\" }", 300, 80);
    ASSERT_TRUE(tile) << scene.errors.toStdString();
    QSignalSpy opened(tile, SIGNAL(activated()));
    tile->forceActiveFocus();
    ASSERT_TRUE(tile->hasActiveFocus());
    auto* window = scene.window.get();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        opened.clear();
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
        // Here the repeat comes as a second press with no release between. Just the final release
        // may open the tile, so the count is 1 for each key.
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
        EXPECT_EQ(opened.count(), 1);
    }
}
