/*
 * Tests the catalogue screens from the sorting up to the drawn cards. The sort tests call the
 * functions directly; the screen tests drive a controller over a fake repository, either alone or
 * inside a loaded QML scene; the card tests send real key events to a single card. Data goes from
 * the repository through the list controller to the screen controller, which sorts it and fills
 * the poster model that the QML shows. Time is a fake clock, so searches, page reads and key holds
 * move on only when a test advances it and drains the event loop.
 */
#include "support/qml_harness.h"
#include "core/di/service_locator.h"
#include "core/parental/parental_control.h"
#include "core/tmdb/spoiler_guard.h"
#include "features/catalogue/presentation/catalogue_sort.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_use_case.h"
#include "features/series/presentation/series_screen_controller.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"
#include "features/vod/presentation/vod_screen_controller.h"
#include "l10n/s.h"
#include "shared/widgets/key_hold.h"

#include "fake_catalogue_repository.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Pulls in the statically linked QML module, without which "import Korvalune" would not resolve.
// It has to stay outside the unnamed namespace, because it declares a function that the plugin
// defines at global scope.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

// Puts every movie in category "a", so category "b" is always empty here. A rating or year left
// out stays null, which the sorting treats differently from a low value.
VodItem movie(const QString& id, const QString& name, std::optional<double> rating = {},
              std::optional<qint64> year = {}) {
    VodItem m;
    m.id = id;
    m.name = name;
    m.categoryId = QStringLiteral("a");
    m.rating = rating;
    m.releaseYear = year;
    return m;
}

// Counting from 1000 keeps name order and number order the same and makes matches easy to count:
// "Film 100" is found in Film 1000 to 1009, ten titles, and "Film 10" in all of 1000 to 1099.
QList<VodItem> movies(int n) {
    QList<VodItem> out;
    for (int i = 0; i < n; ++i) out << movie(QStringLiteral("m%1").arg(i), QStringLiteral("Film %1").arg(1000 + i));
    return out;
}

// Counts the item itself and everything below it. isVisible() is also false for an item whose
// parent is hidden, so blocks inside a hidden view do not count.
int countShown(QQuickItem* item, const QString& name) {
    int n = item->objectName() == name && item->isVisible() ? 1 : 0;
    for (QQuickItem* child : item->childItems()) n += countShown(child, name);
    return n;
}

template <class Item>
QStringList ids(const QList<Item>& list) {
    QStringList out;
    for (const Item& i : list) out << i.id;
    return out;
}

TEST(CatalogueSortTest, OrdersOfEveryMode) {
    // Chosen for the ties and gaps. "A" and "a" are equal once lower-cased, so 100 stays before 8
    // in both name orders, as in the input. A missing rating ranks with 0, which again keeps 100
    // before 8. A missing year goes last in both directions. The ids compare as text, from high to
    // low: "99", "8", "7", "100".
    const QList<VodItem> items = {movie("99", "b", 7.5, 2001), movie("100", "A", std::nullopt, 1999),
                                  movie("7", "É", 9.0, std::nullopt), movie("8", "a", 0, 2010)};
    struct Case {
        VodSortMode mode;
        QStringList order;
    };
    const Case cases[] = {
        // Lower-cased and compared by character code: "é" comes after "b".
        {VodSortMode::nameAsc, {"100", "8", "99", "7"}},    {VodSortMode::nameDesc, {"7", "99", "100", "8"}},
        {VodSortMode::ratingDesc, {"7", "99", "100", "8"}}, {VodSortMode::yearDesc, {"8", "99", "100", "7"}},
        {VodSortMode::yearAsc, {"100", "99", "8", "7"}},    {VodSortMode::recentlyAdded, {"99", "8", "7", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.mode).toStdString());
        EXPECT_EQ(ids(sortedCatalogue(items, c.mode)), c.order);
        QList<Series> series;
        for (const VodItem& m : items)
            series << Series{m.id, m.name, {}, m.categoryId, m.rating, {}, {}, {}, {}, m.releaseYear, false};
        // The cast relies on both enums listing their modes in the same order; a mode added to
        // only one of them, or in another place, would break it.
        EXPECT_EQ(ids(sortedCatalogue(series, SeriesSortMode(int(c.mode)))), c.order);
    }
    EXPECT_EQ(toString(SeriesSortMode::recentlyAdded), "SeriesSortMode.recentlyAdded");
}

TEST(CatalogueSortTest, TheCacheSortsAgainOnlyWhenTheItemsOrTheModeChange) {
    SortCache<VodItem, VodSortMode> cache;
    QList<VodItem> items = {movie("1", "b"), movie("2", "a")};
    cache.sorted(items, VodSortMode::nameAsc);
    // A copy of the list with the same content counts as unchanged, so the second call is answered
    // without sorting.
    cache.sorted(QList<VodItem>(items), VodSortMode::nameAsc);
    EXPECT_EQ(cache.sorts(), 1);
    // Same count and first id, one flag changed: a count-and-first-id key would answer the stale list.
    items[1].isFavorite = true;
    // The changed item is "a", which sorts first, so a stale answer would show up in first().
    EXPECT_TRUE(cache.sorted(items, VodSortMode::nameAsc).first().isFavorite);
    EXPECT_EQ(cache.sorts(), 2);
    EXPECT_EQ(ids(cache.sorted(items, VodSortMode::nameDesc)), QStringList({"1", "2"}));
    EXPECT_EQ(cache.sorts(), 3);
}

// A catalogue screen's controller over a list controller on an in-memory catalogue.
class CatalogueScreenTest : public ::testing::Test {
protected:
    // The items are left to each test. Category "b" gets a chip but no movies, which the test of
    // the empty category relies on.
    void SetUp() override {
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        parental->setIterationsForNewPins(1000);
        repo->categories = {{"a", "FR Action"}, {"b", "FR Drame"}};
    }
    // The scene goes first because its cards can point at the controller held in screen. The 60 s
    // then run out any wait that is still open, with neither of them there.
    void TearDown() override {
        scene.reset();
        screen.reset();
        clock->advance(60s);
        drainEvents();
        // The service locator is shared by the whole test program, so the spoiler setting has to
        // be taken out again for the tests that follow. One test empties the locator before it
        // gets here, hence the check.
        if (serviceLocator().isRegistered<PreferencesStore>())
            serviceLocator().get<PreferencesStore>()->remove(SpoilerGuard::kEnabledKey);
    }
    // Makes a new list controller on each call, while the repository, the preferences and the
    // clock stay shared; a test can therefore prepare them before or after.
    std::shared_ptr<VodBloc> makeBloc() {
        return std::make_shared<VodBloc>(std::make_shared<GetVodCategoriesUseCase>(repo),
                                         std::make_shared<GetVodItemsUseCase>(repo), repo, prefs, clock, parental);
    }
    // Without an argument it makes a controller that the fixture owns, replacing the one before,
    // so references from an earlier call end here. The dependencies come first, since bloc() is
    // one of them.
    VodScreenController& started(VodScreenController* given = nullptr) {
        if (!given) {
            screen = std::make_unique<VodScreenController>();
            given = screen.get();
        }
        given->setDependencies({makeBloc(), prefs});
        given->bloc()->add(VodStarted{});
        drainEvents();
        return *given;
    }
    // A movie screen in a window, its controller over this fixture's catalogue.
    VodScreenController* shownScreen(const QByteArray& type = "VodScreen", int width = 1000) {
        scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load("import QtQuick\nimport Korvalune\n" + type + " {}", width, 700);
        EXPECT_TRUE(root) << scene->errors.toStdString();
        return root ? root->property("controller").value<VodScreenController*>() : nullptr;
    }

    // Declared before repo, whose initialiser needs it. The scene is declared last and is
    // therefore destroyed first, before the controller its items may use.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<FakeVodRepository> repo = std::make_shared<FakeVodRepository>(clock);
    std::unique_ptr<VodScreenController> screen;
    std::unique_ptr<QmlScene> scene;
};

// A full page of 50 gives 51 rows: the posters and, at index 50, a placeholder for the page to
// come. The view then stands at 1200 with a height of 600 in 2000 of content, so 200 pixels are
// left and the next page is read. It is empty, and the placeholder goes.
TEST_F(CatalogueScreenTest, APageCellFollowsTheLoadedPagesWhileMoreExist) {
    repo->items = movies(50);
    auto& s = started();
    // Checks the model's row signals while the placeholder is removed, and aborts on the first
    // inconsistency.
    QAbstractItemModelTester tester(s.posters(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(s.posters()->count(), 51);
    EXPECT_TRUE(s.posters()->data(s.posters()->index(50), PosterListModel::PlaceholderRole).toBool());
    // The empty next page only flips the flag: the cell goes without a new state.
    s.viewport(600, 2000, 1200);
    drainEvents();
    EXPECT_EQ(repo->calls.last(), "page:all@50");
    EXPECT_EQ(s.posters()->count(), 50);
}

// A search result is whole: it ends with its last match, never with the cell of a page to come, and
// nothing shimmers or is read behind it, however full the catalogue's pages or the result are.
TEST_F(CatalogueScreenTest, ASearchResultEndsWithItsLastMatch) {
    // The second number is the size of the catalogue, the last one the number of titles that
    // contain the query. The first case is the hardest: its result is exactly one page long, which
    // for a catalogue page would mean that more may follow.
    struct Case {
        const char* what;
        int catalogue;
        QString query;
        int matches;
    };
    const Case cases[] = {
        {"a result that fills a whole page, over a full first page", 50, "Film 10", 50},
        {"a few matches over a full first page", 50, "Film 100", 10},
        {"a few matches in a catalogue of one page", 20, "Film 100", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        repo->items = movies(c.catalogue);
        repo->calls.clear();
        // Drops the controller of the case before, so that it cannot react to the items and the
        // clock of this one.
        screen.reset();
        auto& s = started();
        const bool morePages = c.catalogue >= 50;
        EXPECT_EQ(s.posters()->count(), c.catalogue + (morePages ? 1 : 0));

        s.setSearching(true);
        s.search(c.query);
        clock->advance(300ms);
        drainEvents();
        EXPECT_EQ(s.posters()->posterCount(), c.matches);
        // The total equals the number of posters, so no placeholder was added behind the last
        // match.
        EXPECT_EQ(s.posters()->count(), c.matches);
        s.viewport(600, 2000, 1400); // the end of the result in view
        drainEvents();
        EXPECT_FALSE(s.isLoadingMore());
        EXPECT_EQ(repo->count("page:all@50"), 0);

        // Back to the catalogue at its top, its next page is still to come.
        s.viewport(600, 4000, 0);
        // At the top, 3400 pixels are left below the view, so closing the search does not ask for
        // the next page at once, and its placeholder is there to be counted: 51 rows for 50
        // movies, 20 for 20.
        s.closeSearch();
        clock->advance(300ms);
        drainEvents();
        EXPECT_EQ(s.posters()->count(), c.catalogue + (morePages ? 1 : 0));
    }
}

// What counts is the content height minus the offset minus the view height. 4000 - 3000 - 600
// leaves 400 and reads nothing; the next two calls leave 300 and 100 and together cause a single
// read, because a page already being read blocks a second one.
TEST_F(CatalogueScreenTest, TheNextPageIsAskedForWithin300PixelsOnlyWhileMoreExistAndNoneIsRead) {
    repo->items = movies(120);
    repo->morePageDelay = 1s;
    auto& s = started();
    s.viewport(600, 4000, 3000); // 400 px from the end
    EXPECT_EQ(repo->count("page:all@50"), 0);
    EXPECT_FALSE(s.isLoadingMore()) << "the last cell stays still until its page is asked for";
    s.viewport(600, 4000, 3100);
    s.viewport(600, 4000, 3300);
    drainEvents();
    EXPECT_EQ(repo->count("page:all@50"), 1);
    EXPECT_TRUE(s.isLoadingMore());
    clock->advance(1s);
    drainEvents();
    EXPECT_EQ(s.posters()->posterCount(), 100);
    // At the very end of the content the third page is asked for. It brings 20 movies, and since
    // that is less than 50 the placeholder goes: 120 rows for 120 movies.
    s.viewport(600, 8000, 7400);
    clock->advance(1s);
    drainEvents();
    EXPECT_EQ(s.posters()->count(), 120);
    // The view is at the end once more, but the short page has ended the paging, so nothing is
    // read at offset 150.
    s.viewport(600, 9000, 8400);
    drainEvents();
    EXPECT_EQ(repo->count("page:all@100"), 1);
    EXPECT_EQ(repo->count("page:all@150"), 0);
}

// Sorting, the grid size and favourites must not read the catalogue again. The number of sorts
// shows which changes really rebuild the order, and the number of repository calls shows that a
// new sort mode stays on this side of the repository.
TEST_F(CatalogueScreenTest, SortModesGridSizesAndFavouritesRedrawWithoutAnEvent) {
    repo->items = {movie("1", "Zorro", 6.0), movie("2", "Alien", 8.0), movie("3", "Matrix")};
    prefs->setString(GridSizePreferences::kKey, "large");
    auto& s = started();
    const auto shown = [&s] {
        QStringList out;
        for (const PosterEntry& e : s.posters()->entries()) out << e.id;
        return out;
    };
    EXPECT_EQ(shown(), QStringList({"2", "3", "1"}));
    // Both counters are taken after the start, which has already sorted and read, so the later
    // checks compare differences.
    const int sorts = s.sortCache().sorts();
    const int reads = int(repo->calls.size());
    s.setSortMode(int(VodSortMode::ratingDesc));
    EXPECT_EQ(shown(), QStringList({"2", "1", "3"}));
    EXPECT_EQ(repo->calls.size(), reads);

    // A redraw of the same items (the grid size here) does not sort again; a favourite does.
    s.cycleGridSize();
    drainEvents();
    // "large" is followed by "micro", and the new size is stored at once.
    EXPECT_EQ(s.gridSize(), "micro");
    EXPECT_EQ(prefs->getString(GridSizePreferences::kKey), std::optional<QString>("micro"));
    // The one extra sort is from the change to the rating mode; cycling the grid size redrew from
    // the cache.
    EXPECT_EQ(s.sortCache().sorts(), sorts + 1);
    QSignalSpy notices(&s, &CatalogueScreenController::notice);
    s.toggleFavorite("1");
    drainEvents();
    EXPECT_TRUE(s.posters()->find("1")->isFavorite);
    // The favourite flag is part of the items, so the cached order no longer belongs to them and
    // is built again.
    EXPECT_EQ(s.sortCache().sorts(), sorts + 2);
    s.toggleFavorite("1");
    drainEvents();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Ajouté aux favoris");
    EXPECT_EQ(notices[1][0].toString(), "Retiré des favoris");

    // An equal state again draws nothing.
    QSignalSpy redraws(&s, &CatalogueScreenController::stateChanged);
    // The list controller's signal is sent by hand with its state unchanged. The screen controller
    // compares the states and does not pass the signal on.
    Q_EMIT s.bloc()->stateChanged();
    EXPECT_EQ(redraws.size(), 0);
}

TEST_F(CatalogueScreenTest, LoadingShowsTwelveBlocksAndAnEmptyCategoryKeepsItsChips) {
    repo->firstPageDelay = 1s;
    // The name holds markup to prove that titles are shown as they are and not read as rich text.
    // The rating 7.25 lies exactly between two tenths and has to come out as 7.3.
    repo->items = {movie("1", "<b>Zorro</b> & <i>co</i>", 7.25)};
    VodScreenController* s = shownScreen();
    ASSERT_TRUE(s);
    s->setDependencies({makeBloc(), prefs});
    s->bloc()->add(VodStarted{});
    drainEvents();
    // Drawing a frame makes the scene create and lay out its items; before that there might be
    // nothing to count.
    scene->window->grabWindow();
    EXPECT_EQ(countShown(scene->window->contentItem(), "shimmerBlock"), 12);
    EXPECT_TRUE(scene->find("loadingProgress")->isVisible());

    clock->advance(1s);
    drainEvents();
    scene->window->grabWindow();
    QQuickItem* title = scene->find("posterTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), "<b>Zorro</b> & <i>co</i>");
    EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(scene->find("ratingText")->property("text").toString(), "7.3");

    repo->firstPageDelay = 0ms;
    // No movie is in "b", so the grid gives way to the empty text. The chips have to stay, or the
    // user could not get back to another category.
    s->selectCategory("b");
    drainEvents();
    scene->window->grabWindow();
    EXPECT_TRUE(scene->find("catalogueChips")->isVisible());
    EXPECT_TRUE(scene->find("catalogueEmpty")->isVisible());
    EXPECT_EQ(scene->find("catalogueEmpty")->property("message").toString(), S::of()->noMovies());
    EXPECT_EQ(scene->find("catalogueEmpty")->property("icon").toString(), "movie");
}

TEST_F(CatalogueScreenTest, AFirstLoadShowsItsProgressThenTheRowsAndNeverTheEmptyText) {
    repo->items = {};
    repo->afterRefresh = movies(3);
    repo->refreshDelay = 1s;
    VodScreenController* s = shownScreen();
    ASSERT_TRUE(s);
    s->setDependencies({makeBloc(), prefs});
    // The empty text, whenever the screen shows it.
    int emptyShown = 0;
    // Looks at the screen on each change of state, since the empty text could show for a moment
    // and be gone before the next check. The item may not exist yet, so it is tested for null
    // first.
    QObject::connect(s, &CatalogueScreenController::stateChanged, [&] {
        if (QQuickItem* empty = scene->find("catalogueEmpty"); empty && empty->isVisible()) ++emptyShown;
    });
    s->bloc()->add(VodStarted{});
    drainEvents();
    scene->window->grabWindow();
    ASSERT_TRUE(scene->find("catalogueFirstLoad"));
    EXPECT_TRUE(scene->find("catalogueFirstLoad")->isVisible());
    EXPECT_FALSE(scene->find("catalogueEmpty")->isVisible());
    // Nothing has been reported yet, so there are no numbers to show beside the first-load view.
    EXPECT_FALSE(scene->find("catalogueFirstLoadDetail")->isVisible());

    // Bytes of a known length, with the bar; then the rows stored, without it.
    repo->progress->setReceived(3 * 1024 * 1024, 12 * 1024 * 1024);
    drainEvents();
    EXPECT_EQ(scene->find("catalogueFirstLoadDetail")->property("text").toString(),
              S::of()->loadingChannelsReceivedOf("3,0", "12,0"));
    // The bar needs a known total: 3 of 12 MiB give 0.25. The text shows the same sizes with one
    // decimal and a comma.
    EXPECT_TRUE(scene->find("catalogueFirstLoadBar")->isVisible());
    EXPECT_DOUBLE_EQ(scene->find("catalogueFirstLoadBar")->property("value").toDouble(), 0.25);
    // From the first count of stored rows the text switches from bytes to movies. No total is
    // known for these, so the bar goes.
    repo->progress->setStored(1200);
    drainEvents();
    EXPECT_EQ(scene->find("catalogueFirstLoadDetail")->property("text").toString(), S::of()->moviesStored(1200));
    EXPECT_FALSE(scene->find("catalogueFirstLoadBar")->isVisible());

    clock->advance(1s);
    drainEvents();
    scene->window->grabWindow();
    EXPECT_EQ(s->posters()->posterCount(), 3);
    EXPECT_TRUE(scene->find("posterGrid")->isVisible());
    EXPECT_FALSE(scene->find("catalogueFirstLoad")->isVisible());
    EXPECT_EQ(emptyShown, 0);
}

TEST_F(CatalogueScreenTest, AScreenGivenNothingStartsANewControllerWithTheStoredGridSize) {
    repo->items = movies(3);
    prefs->setString(GridSizePreferences::kKey, "large");
    // Empties the locator on every way out, including an ASSERT that ends the test early, so that
    // this fixture's objects do not stay registered for later tests.
    struct Forget {
        ~Forget() { serviceLocator().reset(); }
    } forget;
    serviceLocator().reset();
    serviceLocator().registerSingleton<PreferencesStore>(prefs);
    serviceLocator().registerSingleton<ParentalControl>(parental);
    // Makes a new list controller per request. The test neither hands over dependencies nor sends
    // the start event, so reaching Success proves that the screen does both by itself.
    serviceLocator().registerFactory<VodBloc>([this] { return makeBloc(); });
    VodScreenController* s = shownScreen();
    ASSERT_TRUE(s);
    drainEvents();
    EXPECT_EQ(s->gridSize(), "large");
    EXPECT_EQ(s->status(), LoadStatus::Success);
    EXPECT_EQ(s->posters()->posterCount(), 3);
}

TEST_F(CatalogueScreenTest, TheTwinsDifferInTheirTexts) {
    struct Case {
        QByteArray type;
        QString title, hint, empty, icon, yearDesc, loading;
    };
    // The expected texts come from the same translations the screens use, so the test compares
    // which text is chosen, not its wording.
    const auto s = S::of();
    const Case cases[] = {
        {"VodScreen", s->navMovies(), s->searchHint(), s->noMovies(), "movie", s->sortDateDesc(), s->loadingMovies()},
        {"SeriesScreen", s->navSeries(), s->searchSeries(), s->noSeriesSync(), "live_tv", s->sortYearDesc(),
         s->loadingSeries()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load("import QtQuick\nimport Korvalune\n" + c.type + " {}", 1000, 700);
        ASSERT_TRUE(root) << scene->errors.toStdString();
        // Read through the base class, which both screens' controllers share.
        auto* controller = root->property("controller").value<CatalogueScreenController*>();
        ASSERT_TRUE(controller);
        EXPECT_EQ(scene->find("catalogueTitle")->property("text").toString(), c.title);
        EXPECT_EQ(scene->find("catalogueSearchField")->property("placeholderText").toString(), c.hint);
        // The index of the movie mode is used for the series screen too, which holds as long as
        // both enums keep the same order.
        EXPECT_EQ(controller->sortLabels().value(int(VodSortMode::yearDesc)), c.yearDesc);
        QObject* view = root->property("view").value<QObject*>();
        EXPECT_EQ(view->property("emptyText").toString(), c.empty);
        EXPECT_EQ(view->property("emptyIcon").toString(), c.icon);
        EXPECT_EQ(view->property("loadingText").toString(), c.loading);
    }
}

// One card in a window, driven by the keys, with or without a catalogue controller behind it.
class PosterCardTest : public CatalogueScreenTest {
protected:
    // Wraps the card in an item that counts its open signals. The cover address is pasted into the
    // QML source as it is, so it must not contain quotes or backslashes. The old scene is replaced
    // before started() replaces the controller its card may use.
    QQuickItem* card(const QByteArray& type, bool withController, const QString& cover = {}) {
        scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load("import QtQuick\nimport Korvalune\nItem {\n property int opens: 0\n " + type +
                                       R"( {
                    objectName: "card"
                    width: 200; height: 300
                    itemId: "1"
                    name: "Alien"
                    coverUrl: ")" + cover.toUtf8() +
                                       R"("
                    onOpen: parent.opens++
                }
            })");
        EXPECT_TRUE(root) << scene->errors.toStdString();
        if (!root) return nullptr;
        QQuickItem* c = scene->find("card");
        if (withController) {
            started();
            c->setProperty("controller", QVariant::fromValue(screen.get()));
        }
        // The hold is timed by the fake clock from here on, so this has to be done before the
        // first key press. Keys are sent to the window and reach the card only because it gets the
        // focus next.
        c->findChild<KeyActivation*>()->setClock(clock);
        c->forceActiveFocus();
        return c;
    }
    // Delivered at once, not queued, so the card has handled the key when this returns. The repeat
    // flag marks the event as one made by a key held down.
    void key(QEvent::Type type, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(scene->window.get(), &event);
    }
    int opens() const { return scene->root->property("opens").toInt(); }
};

TEST_F(PosterCardTest, AShortPressOpensAndAHoldTogglesOnceWithoutOpening) {
    repo->items = {movie("1", "Alien")};
    ASSERT_TRUE(card("MovieCard", true));
    QSignalSpy notices(screen.get(), &CatalogueScreenController::notice);
    key(QEvent::KeyPress);
    // 300 ms is shorter than a hold, so the release opens the card.
    clock->advance(300ms);
    key(QEvent::KeyRelease);
    EXPECT_EQ(opens(), 1);

    // Under X11 a held key arrives as pairs of release and press with the repeat flag set. Those
    // releases must not end the hold or count as a short press, and the presses must not start a
    // new one.
    struct Hold {
        const char* what;
        bool x11Repeats;
    };
    for (const Hold h : {Hold{"plain hold", false}, Hold{"X11 repeat pairs", true}}) {
        SCOPED_TRACE(h.what);
        const int before = repo->count("favorite:1");
        key(QEvent::KeyPress);
        clock->advance(700ms);
        // The plain hold skips this loop. The other one stays down for another four times 300 ms,
        // long enough for a second toggle if the repeats started the timing again.
        for (int i = 0; h.x11Repeats && i < 4; ++i) {
            key(QEvent::KeyRelease, true);
            key(QEvent::KeyPress, true);
            clock->advance(300ms);
        }
        key(QEvent::KeyRelease);
        drainEvents();
        // Still the one opening from the short press: the release after a hold does not open the
        // card.
        EXPECT_EQ(opens(), 1);
        EXPECT_EQ(repo->count("favorite:1"), before + 1);
    }
    // Both holds toggle the same movie, so the first adds it to the favourites and the second
    // takes it out.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Ajouté aux favoris");
    EXPECT_EQ(notices[1][0].toString(), "Retiré des favoris");
}

// A hold of 700 ms still counts as a hold when there is nothing to toggle: the release does not
// fall back to opening the card. A click on the heart does not reach the card as an opening
// either.
TEST_F(PosterCardTest, WithoutAControllerTheHoldAndTheHeartAreSilent) {
    QQuickItem* c = card("MovieCard", false);
    ASSERT_TRUE(c);
    key(QEvent::KeyPress);
    clock->advance(700ms);
    key(QEvent::KeyRelease);
    click(scene->find("posterHeart"));
    drainEvents();
    EXPECT_EQ(opens(), 0);
    EXPECT_EQ(repo->count("favorite:"), 0);
}

TEST_F(PosterCardTest, LeavingDuringAHoldCancelsIt) {
    repo->items = {movie("1", "Alien")};
    ASSERT_TRUE(card("MovieCard", true));
    key(QEvent::KeyPress);
    clock->advance(300ms);
    // The card is destroyed 300 ms into the hold. The 600 ms that follow bring the total to 900,
    // past the length of a hold, and the controller is still alive, so a timer left running would
    // be seen as a favourite call.
    scene.reset();
    clock->advance(600ms);
    drainEvents();
    EXPECT_EQ(repo->count("favorite:"), 0);
}

// The cover comes as a real PNG from a local server, because the blur is expected only over a
// picture that has loaded. The card without an address shows the placeholder instead.
TEST_F(PosterCardTest, LabelsAndCoversOfBothCards) {
    TestHttpServer server;
    ASSERT_TRUE(server.listen());
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server.route("GET", "/cover.png", TestResponse::text(png, 200, "image/png"));
    const QString cover = server.url("/cover.png").toString();
    // Written to the registered store and not to the fixture's own prefs; TearDown() removes it
    // from there again.
    serviceLocator().get<PreferencesStore>()->setBool(SpoilerGuard::kEnabledKey, true);

    struct Case {
        QByteArray type;
        QString cover;
        QString label;
        bool blurred;
    };
    const Case cases[] = {
        {"MovieCard", cover, "Alien, film", true},
        {"MovieCard", "", "Alien, film", false},
        {"SeriesCard", cover, "Alien, série", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.cover.toStdString());
        QQuickItem* item = card(c.type, false, c.cover);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->property("heroTag").toString(), "poster_1");
        EXPECT_EQ(scene->find("poster_1")->objectName(), "poster_1");
        // The download runs over a real socket, which the fake clock does not drive, so the test
        // waits for the cover to be ready.
        if (c.blurred) {
            EXPECT_TRUE(
                spinUntil([&] { return scene->find("posterCover")->property("state_").toString() == "ready"; }));
        }
        QQuickItem* blur = scene->find("posterBlur");
        // The blur item may not exist at all for a card without a cover, so it is tested for null
        // before its visibility is read.
        EXPECT_EQ(blur && blur->isVisible(), c.blurred);
        EXPECT_EQ(scene->find("posterPlaceholder")->isVisible(), !c.blurred);
        // The blur reads what the poster draws: the cover stays shown under it (the gallery checks the colour).
        EXPECT_TRUE(!c.blurred || scene->find("posterCover")->isVisible());
        // Announced by its name and kind in every interface language.
        EXPECT_EQ(item->property("accessibleName").toString(), c.label);
        // The card was given no rating, so the badge has to be hidden instead of showing an empty
        // or zero value.
        EXPECT_FALSE(scene->find("ratingBadge")->isVisible());
    }
}

} // namespace
