/*
 * Drives the channel tile, the whole live page and the category chips as loaded QML, with key
 * events and clicks, and checks both what is on screen and which calls reach the repository. On
 * the live page, data goes from the in-memory repository through the bloc to the screen
 * controller, which the QML receives as its `controller` property. Events added to the bloc take
 * effect once drainEvents() has run, and holds, search delays and slow refreshes end when a test
 * advances the fake clock. The chips test needs no repository: it takes the hidden ids from a
 * preferences store registered in the service locator.
 */
#include "support/hidden_ids.h"
#include "support/qml_harness.h"
#include "core/catalogue/category.h"
#include "core/database/database_exception.h"
#include "features/live/presentation/channel_list_model.h"
#include "features/live/presentation/live_screen_controller.h"
#include "shared/widgets/key_hold.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "core/di/service_locator.h"

#include "live_screen_support.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be imported by name in the executable; without it `import
// Korvalune` in the scenes below would not resolve.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

// One tile in a window, with or without the live screen's controller behind it, driven by the keys.
class ChannelTileTest : public ::testing::Test, protected LiveControllerParts {
protected:
    // The one channel carries the id the tile in tile() names, a0, so a favourite toggled from the
    // tile reaches a channel the repository has.
    void SetUp() override {
        attachParentalControl();
        repo->categories = {{"a", "FR Général"}};
        repo->channels = {liveChannel("a0", "TF1 HD", "a")};
    }
    // The scene goes first because its items hold a plain pointer to the controller, then the
    // controller, then the bloc it was given; settle() runs once all three are released.
    void TearDown() override {
        scene.reset();
        screen.reset();
        bloc.reset();
        settle();
    }
    // Loads a root item that counts the tile's open signals and puts the tile in it. Returns null
    // when the QML does not load, so a caller asserts the result before using it.
    QQuickItem* tile(bool withController) {
        scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load(R"(
            import QtQuick
            import Korvalune
            Item {
                property int opens: 0
                ChannelTile {
                    objectName: "tile"
                    width: 400
                    row: 0
                    channelId: "a0"
                    name: "TF1 HD"
                    health: "online"
                    onOpen: parent.opens++
                }
            })");
        EXPECT_TRUE(root) << scene->errors.toStdString();
        // EXPECT_TRUE only records the failure, and an ASSERT cannot be used in a function that
        // returns a value, so the null has to be returned by hand.
        if (!root) return nullptr;
        QQuickItem* t = scene->find("tile");
        // The start event is drained before the tile gets the controller, so the tile is first
        // bound to a bloc that has already handled it.
        if (withController) {
            bloc = makeBloc();
            screen = std::make_unique<LiveScreenController>();
            screen->setDependencies({bloc});
            bloc->add(LiveStarted{});
            drainEvents();
            t->setProperty("controller", QVariant::fromValue(screen.get()));
        }
        // The key hold is measured on the fake clock from here on; this has to come before the
        // first key, or advancing the clock would not lengthen the hold.
        t->findChild<KeyActivation*>()->setClock(clock);
        // key() sends to the window, which passes keys to the item with active focus; without this
        // the tile would receive none.
        t->forceActiveFocus();
        return t;
    }
    // The event is built by hand so that its auto-repeat flag can be set, and sendEvent delivers
    // it before returning, so opens() can be read straight after.
    void key(QEvent::Type type, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(scene->window.get(), &event);
    }
    int opens() const { return scene->root->property("opens").toInt(); }

    // Members are destroyed in reverse order, so scene, controller and bloc go in the same order
    // as in TearDown.
    std::shared_ptr<LiveBloc> bloc;
    std::unique_ptr<LiveScreenController> screen;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(ChannelTileTest, EnterOpensOnReleaseAndAHoldTogglesTheFavouriteOnce) {
    QQuickItem* t = tile(true);
    ASSERT_TRUE(t);
    EXPECT_TRUE(scene->find("tileHealth")->isVisible());
    EXPECT_TRUE(scene->find("tileStar")->isEnabled());
    QSignalSpy notices(screen.get(), &LiveScreenController::notice);

    // The press alone must leave the counter at 0; the release brings it to 1.
    key(QEvent::KeyPress);
    EXPECT_EQ(opens(), 0);
    key(QEvent::KeyRelease);
    EXPECT_EQ(opens(), 1);

    key(QEvent::KeyPress);
    // The hold lasts 600 ms and then four times 300 ms, 1.8 s in all. Each round is a release and
    // a press both flagged as repeats, the pair some platforms send while a key stays down: none
    // of them may end the hold, open the channel or toggle again.
    clock->advance(600ms);
    for (int i = 0; i < 4; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
        clock->advance(300ms);
    }
    // The real release after a hold must not open, so the counter stays at the 1 left by the short
    // press.
    key(QEvent::KeyRelease);
    drainEvents();
    EXPECT_EQ(opens(), 1);
    // Asserted rather than expected, since the next line reads the first notice and would index an
    // empty list.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), "Ajouté aux favoris");
    EXPECT_EQ(repo->count("favorite:a0"), 1);
}

TEST_F(ChannelTileTest, WithoutAControllerNoDotAnInertStarAndAHeldKeyStillOpens) {
    QQuickItem* t = tile(false);
    ASSERT_TRUE(t);
    EXPECT_FALSE(scene->find("tileHealth")->isVisible());
    EXPECT_FALSE(scene->find("tileStar")->isEnabled());
    key(QEvent::KeyPress);
    // Two seconds is longer than the whole hold in the test above, yet with no controller there is
    // no favourite to toggle, so the real release counts as an open. The repeated release before
    // it must not, or the counter would reach 2.
    clock->advance(2s);
    key(QEvent::KeyRelease, true);
    key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease);
    EXPECT_EQ(opens(), 1);
}

// A star tapped among the search results stars that result and leaves the results on screen, in place, with the
// query still typed: the next tap lands on the result under it, not on a channel of the category's list.
TEST_F(ChannelTileTest, StarringASearchResultKeepsTheResultsInPlace) {
    // Category a has three channels and b has one, while the query tf1 matches a0 and b0. Row 1 is
    // therefore TF1 Sport among the results but France 2 in the category's list, which lets the
    // test tell which list a tap landed on.
    repo->categories = {{"a", "FR Général"}, {"b", "FR Sport"}};
    repo->channels = {liveChannel("a0", "TF1 HD", "a"), liveChannel("a1", "France 2", "a"),
                      liveChannel("a2", "M6", "a"), liveChannel("b0", "TF1 Sport", "b")};
    bloc = makeBloc();
    screen = std::make_unique<LiveScreenController>();
    screen->setDependencies({bloc});
    screen->setWindowWidth(1280);
    bloc->add(LiveStarted{});
    drainEvents();
    bloc->add(LiveCategorySelected{QStringLiteral("a")});
    drainEvents();
    scene = std::make_unique<QmlScene>();
    QQuickItem* view = scene->load("import Korvalune\nLiveView {}", 1280, 800);
    ASSERT_TRUE(view) << scene->errors.toStdString();
    view->setProperty("controller", QVariant::fromValue(screen.get()));
    // The items are polled for rather than read at once, because the view may build them only
    // after it has its controller.
    ASSERT_TRUE(spinUntil([&] { return scene->find("channelGrid") != nullptr; }));
    auto* grid = scene->find("channelGrid");
    ASSERT_TRUE(spinUntil([&] { return grid->property("count").toInt() == 3; }));

    click(scene->find("searchButton"));
    auto* field = scene->find("liveSearchField");
    ASSERT_TRUE(spinUntil([&] { return field->hasActiveFocus(); }));
    for (const char c : QByteArray("tf1")) QTest::keyClick(scene->window.get(), c);
    // The search waits out its debounce on the fake clock, so typing alone would leave the three
    // rows of category a in the grid.
    clock->advance(LiveBloc::kSearchDebounce);
    ASSERT_TRUE(spinUntil([&] { return grid->property("count").toInt() == 2; }));

    // Looks the cell up anew at each call, because a change of the model may replace it. The
    // result stays null when the grid has no item at that row.
    const auto rowAt = [&](int row) {
        QQuickItem* cell = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, row));
        return cell;
    };
    // A missing cell or label gives an empty string, so the comparison fails with a readable
    // message instead of dereferencing null.
    const auto nameAt = [&](int row) {
        QQuickItem* name = rowAt(row) ? QmlScene::findVisual(rowAt(row), "tileName") : nullptr;
        return name ? name->property("text").toString() : QString();
    };
    click(QmlScene::findVisual(rowAt(0), "tileStar"));
    ASSERT_TRUE(spinUntil([&] { return repo->count("favorite:a0") == 1; }));
    // The repository records the call before the new state has reached the grid, so the remaining
    // events are run before the rows are checked.
    drainEvents();
    EXPECT_EQ(grid->property("count").toInt(), 2);
    EXPECT_EQ(nameAt(0), "TF1 HD");
    EXPECT_EQ(nameAt(1), "TF1 Sport");
    EXPECT_TRUE(screen->channels()->data(screen->channels()->index(0), ChannelListModel::FavoriteRole).toBool());
    EXPECT_EQ(field->property("text").toString(), "tf1");

    // This is the tap that would go wrong if the grid had gone back to the category's list: it
    // would star a1 instead of b0, which the sum over a1 and a2 below would show.
    click(QmlScene::findVisual(rowAt(1), "tileStar"));
    ASSERT_TRUE(spinUntil([&] { return repo->count("favorite:b0") == 1; }));
    drainEvents();
    EXPECT_EQ(grid->property("count").toInt(), 2);
    EXPECT_TRUE(screen->channels()->data(screen->channels()->index(1), ChannelListModel::FavoriteRole).toBool());
    EXPECT_EQ(repo->count("favorite:a1") + repo->count("favorite:a2"), 0);

    // The search closed, the category's list shows the star too.
    click(scene->find("searchBack"));
    clock->advance(LiveBloc::kSearchDebounce);
    // Three rows mean the category's list is back; its row 0 is TF1 HD, the channel starred among
    // the results.
    ASSERT_TRUE(spinUntil([&] { return grid->property("count").toInt() == 3; }));
    EXPECT_TRUE(screen->channels()->data(screen->channels()->index(0), ChannelListModel::FavoriteRole).toBool());
}

// With nothing to list, the live page says the list is loading while the first load comes, whatever chip is
// tapped, and then what a load failed on, whatever chip is tapped, until a refresh succeeds; it invites a ⟳
// only once a refresh has ended with nothing.
TEST_F(ChannelTileTest, AnEmptyListSaysItIsLoadingOrWhyUntilALoadEnds) {
    repo->categories = {{"a", "FR Général"}, {"b", "FR Sport"}};
    repo->channels = {};
    // The refresh ends only when the clock has moved 8 s, which leaves time to change chips while
    // it is still running.
    repo->refreshDelay = 8s;
    bloc = makeBloc();
    screen = std::make_unique<LiveScreenController>();
    screen->setDependencies({bloc});
    bloc->add(LiveStarted{});
    drainEvents();
    scene = std::make_unique<QmlScene>();
    QQuickItem* view = scene->load("import Korvalune\nLiveView {}", 1280, 800);
    ASSERT_TRUE(view) << scene->errors.toStdString();
    view->setProperty("controller", QVariant::fromValue(screen.get()));
    ASSERT_TRUE(spinUntil([&] { return scene->find("liveEmpty") != nullptr; }));
    QQuickItem* empty = scene->find("liveEmpty");
    QQuickItem* loading = scene->find("liveFirstLoad");
    // An empty string stands for a hidden message, so comparing with "" checks that nothing is
    // said.
    const auto said = [&] { return empty->isVisible() ? empty->property("message").toString() : QString(); };

    for (const char* chip : {"b", "a"}) {
        SCOPED_TRACE(chip);
        screen->selectCategory(QString::fromLatin1(chip));
        drainEvents();
        EXPECT_TRUE(loading->isVisible());
        EXPECT_EQ(said(), "");
    }
    clock->advance(8s);
    drainEvents();
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(said(), S::of()->noChannels());

    // 13 is SQLite's code for a full database or disk, which the page must word as the disk-full
    // failure.
    repo->refreshError =
        std::make_exception_ptr(SqliteException(13, "database or disk is full", "executing INSERT INTO \"channels\""));
    screen->refresh();
    // The repository throws after its delay, not at the call, so the failure shows only once the 8
    // s have passed.
    clock->advance(8s);
    drainEvents();
    for (const char* chip : {"b", "a"}) {
        SCOPED_TRACE(chip);
        screen->selectCategory(QString::fromLatin1(chip));
        drainEvents();
        EXPECT_EQ(said(), S::of()->failureDiskFull());
    }
    repo->refreshError = nullptr;
    screen->refresh();
    clock->advance(8s);
    drainEvents();
    EXPECT_EQ(said(), S::of()->noChannels());
}

} // namespace

// The chips take the categories as the screens hand them over and draw one chip per row of the model, the
// footer with the hidden-category count included: a hidden category has no chip and is counted there.
TEST(CategoryChipsQml, TypedCategoriesBecomeChipsWithTheHiddenCountAfterThem) {
    // The locator is shared by the whole process, so it is emptied before the test registers its
    // own store and again at the end.
    ServiceLocator& app = serviceLocator();
    app.reset();
    auto prefs = std::make_shared<PreferencesStore>();
    hideCategories(*prefs, {"b"});
    app.registerSingleton<PreferencesStore>(prefs);
    QmlScene scene;
    auto* chips = scene.load("import Korvalune\nCategoryChips { width: 600; showHiddenChip: true }");
    ASSERT_TRUE(chips) << scene.errors.toStdString();
    chips->setProperty("categories",
                       QVariant::fromValue(QList<Category>{{"a", "FR Sport"}, {"b", "FR Info"}, {"c", "FR Kids"}}));
    auto* list = scene.find("categoryChipList");
    ASSERT_TRUE(list);
    // Three categories less the hidden one, plus the chip for all, make 3.
    EXPECT_EQ(list->property("count").toInt(), 3) << "all, Sport and Kids";
    EXPECT_TRUE(chips->isVisible());
    QQuickItem* footer = scene.find("hiddenCategoriesChip");
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->property("title").toString(), S::of()->hiddenCategoriesChip(1));
    app.reset();
}
