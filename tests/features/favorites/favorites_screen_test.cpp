/*
 * Shows the real favourites screen in a QML window and checks what is visible and where the router
 * goes after a click. SetUp() fills the service locator that the screen takes its dependencies
 * from. Each test then stores rows, calls load() to build the screen and fetch its controller,
 * waits with loaded(), and picks a tab. Cells and empty views are found by object name, such as
 * channelsCell_0 for the first channel.
 */
#include "support/qml_harness.h"
#include "favorites_test_support.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/state/player_args.h"
#include "features/favorites/data/favorites_repository_impl.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/favorites/presentation/favorites_screen_controller.h"
#include "l10n/s.h"
#include "shared/load_status.h"

#include <QJSValue>
#include <QQmlEngineExtensionPlugin>

// The QML module is linked in statically. Without this macro its plugin could be left out of the
// binary, and the import in load() would find no module.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
// A null item counts as not shown, so EXPECT_FALSE(shown(...)) also passes when the item does not
// exist at all.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

class FavoritesScreenTest : public CatalogueDbTest {
protected:
    void SetUp() override {
        CatalogueDbTest::SetUp();
        // Drops whatever an earlier test registered before this fixture's own objects go in.
        serviceLocator().reset();
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ParentalControl>(parental);
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        // A factory, so a screen loaded again in the same test gets a new bloc. The lambda reads
        // `db` when it is called, not when it is registered.
        l.registerFactory<FavoritesBloc>([this] {
            return std::make_shared<FavoritesBloc>(std::make_shared<FavoritesRepositoryImpl>(db, prefs), prefs,
                                                   parental);
        });
    }
    // Takes things down from the user to the used: the QML items, their window, the events still
    // pending, the services, and last the database in the base class.
    void TearDown() override {
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        CatalogueDbTest::TearDown();
    }
    // Returns null when the QML does not load and then leaves `controller` as it was, so tests
    // assert on the result before going on.
    QQuickItem* load() {
        auto* screen = scene.load("import Korvalune\nFavoritesScreen {}", 1000, 800);
        if (!screen) return nullptr;
        controller = qobject_cast<FavoritesScreenController*>(screen->property("controller").value<QObject*>());
        return screen;
    }
    // Needs a successful load() first, because it dereferences `controller`.
    bool loaded() {
        return spinUntil([&] { return controller->status() == LoadStatus::Success; });
    }
    // Tabs are numbered 0 channels, 1 movies, 2 series and 3 ratings.
    void chooseTab(int index) {
        click(scene.find(qPrintable(QStringLiteral("favoritesTab%1").arg(index))));
        drainEvents();
    }
    AppRouter* router() { return serviceLocator().get<AppRouter>().get(); }

    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    QmlScene scene;
    // Not owned: it comes from the loaded screen, and each successful load() replaces it.
    FavoritesScreenController* controller = nullptr;
};

TEST_F(FavoritesScreenTest, TheRatingsTabReadsTheRatingsAgainWhenOpened) {
    addMovie("m1", "Rated later", "m");
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    chooseTab(3);
    EXPECT_TRUE(shown(scene.find("ratedEmpty")));

    prefs->setInt("user_rating_vod_m1", -1); // given on the movie's page meanwhile
    // Leaving the tab and coming back is what makes the screen read the ratings again; nothing
    // else tells it about the new key.
    chooseTab(0);
    chooseTab(3);
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("ratedCell_0")); }));
    auto* cell = scene.find("ratedCell_0");
    EXPECT_EQ(textOf(child(cell, "tileName")), "Rated later");
    // The stored -1 is drawn as a thumb down.
    EXPECT_EQ(textOf(child(cell, "ratedThumbIcon")), "thumb_down");
    EXPECT_EQ(textOf(child(cell, "ratedKind")), S::of()->movie());
    click(cell);
    EXPECT_EQ(router()->current().pattern, "/vod/:id");
    EXPECT_EQ(router()->current().pathParameters.value("id").toString(), "m1");
}

// The name contains markup on purpose: it must reach both the tile and the player unchanged, tags
// included.
TEST_F(FavoritesScreenTest, AChannelWithoutLogoShowsThePlaceholderAndPlays) {
    addChannel("c1", "<i>Info</i> 24", "news", true);
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("channelsCell_0")); }));
    auto* cell = scene.find("channelsCell_0");
    // addChannel() was given no logo, so the tile has no cover to show.
    EXPECT_TRUE(shown(child(cell, "tilePlaceholder")));
    EXPECT_FALSE(shown(child(cell, "tileCover")));
    EXPECT_EQ(textOf(child(cell, "tileName")), "<i>Info</i> 24") << "names are plain text";

    click(cell);
    ASSERT_EQ(router()->current().pattern, "/player");
    const auto args = PlayerArgs::fromVariant(router()->current().extra);
    ASSERT_TRUE(args);
    // The {cred} markers are still in the address here: the screen passes the stored stream
    // address on without filling them in.
    EXPECT_EQ(args->streamUrl, "http://127.0.0.1:9/live/{cred}/{cred}/c1.ts");
    EXPECT_EQ(args->title, "<i>Info</i> 24");
    EXPECT_TRUE(args->isLive);
    EXPECT_EQ(args->channelId, "c1");
    EXPECT_EQ(args->categoryId, "news");
}

// A whole number keeps its decimal, so 7.0 reads "7.0" and not "7". The second series has no
// rating stored, which hides the badge altogether.
TEST_F(FavoritesScreenTest, ASeriesRatingShowsWithOneDecimalAndNoRatingNoBadge) {
    addSeries("s1", "Rated show", "s", true, 7.0);
    addSeries("s2", "Unrated show", "s", true);
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    chooseTab(2);
    // Waiting for the second cell ensures that both series are on screen before either is
    // examined.
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("seriesCell_1")); }));
    auto* rated = scene.find("seriesCell_0");
    EXPECT_TRUE(shown(child(rated, "seriesRating")));
    EXPECT_EQ(textOf(child(rated, "seriesRatingText")), "7.0");
    EXPECT_FALSE(shown(child(scene.find("seriesCell_1"), "seriesRating")));
    click(scene.find("seriesCell_1"));
    EXPECT_EQ(router()->current().pathParameters.value("id").toString(), "s2");
}

TEST_F(FavoritesScreenTest, EmptyTabsLeadToTheirCataloguesAndTheRatingsTabHasNoAction) {
    struct Case {
        int tab;
        const char* empty;
        const char* route;
    };
    // No rows are stored, so each tab shows its empty view. The screen is loaded afresh for each
    // case, because the action has moved the router on.
    for (const Case& c :
         {Case{0, "channelsEmpty", "/live"}, Case{1, "moviesEmpty", "/vod"}, Case{2, "seriesEmpty", "/series"}}) {
        SCOPED_TRACE(c.route);
        ASSERT_TRUE(load()) << scene.errors.toStdString();
        ASSERT_TRUE(loaded());
        chooseTab(c.tab);
        auto* empty = scene.find(c.empty);
        ASSERT_TRUE(shown(empty));
        ASSERT_TRUE(empty->property("hasAction").toBool());
        // The action is a JavaScript function held in a property, so it is called directly instead
        // of through a button.
        empty->property("action").value<QJSValue>().call();
        EXPECT_EQ(router()->current().pattern, c.route);
    }
    ASSERT_TRUE(load());
    ASSERT_TRUE(loaded());
    chooseTab(3);
    ASSERT_TRUE(shown(scene.find("ratedEmpty")));
    EXPECT_FALSE(scene.find("ratedEmpty")->property("hasAction").toBool());
}

} // namespace
