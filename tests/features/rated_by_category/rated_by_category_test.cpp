/*
 * Loads the rated-by-category page in a QML scene over a real database file, stored preferences, a
 * local HTTP server and a fake clock, then checks the model, the visible items and the router. A
 * test first stores titles with their ratings, cached names or locks, then opens the page, waits
 * until its controller has stopped loading and reads the outcome. The page gets its dependencies
 * from the service locator, so the fixture fills that before anything is opened. The closing test
 * needs none of this and checks grouping and filtering on plain values.
 */
#include "support/qml_harness.h"
#include "../vod/vod_test_support.h"
#include "core/database/catalogue_queries.h"

#include "core/catalogue/category_name_cache.h"
#include "core/parental/parental_control.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "features/rated_by_category/data/rated_content_repository_impl.h"
#include "features/rated_by_category/presentation/category_group_list_model.h"
#include "features/rated_by_category/presentation/rated_by_category_controller.h"
#include "l10n/s.h"
#include "support/keeping_secure_store.h"

#include <QAbstractItemModelTester>
#include <QQmlEngineExtensionPlugin>

#include <sqlite3.h>

// References the statically linked plugin so that the linker keeps it; the scenes below need it to
// resolve their import of Korvalune.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
// isVisible() is the effective visibility, so an item inside a hidden parent counts as not shown.
// So does a null item: a negative check holds for a hidden item and for an absent one.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
// Passes null through, so lookups can be nested and the result handed straight to textOf() or
// shown().
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

// One title for rate() to store, together with the user's rating. The tests fill it with
// positional brace lists, so the order of the fields matters.
struct Rated {
    QString type; // "vod" or "series"
    QString id;
    // Stored as given, without a range check; some tests use 0 and 3 on purpose.
    int rating;
    QString category;
    // When empty, rate() stores the id as the name.
    QString name = {};
    std::optional<QString> cover = {};
};

// Runs one statement on the test's database file beside the app's own connection.
void rawSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    // Needs a void function: a failed ASSERT returns from here at once, and the caller goes on.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite sets the message only on failure, hence the null check before it is streamed.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must be released by it; null is accepted, so success
    // needs no branch.
    sqlite3_free(error);
    sqlite3_close_v2(db);
}

} // namespace

// The page over a real database file, the real movie and series repositories asking the local fake Xtream
// server for category names, and a fake clock.
class RatedByCategoryScreen : public VodDataTest {
protected:
    // Builds on the base fixture's database, preferences, clock and repositories, and registers
    // them under the types the page looks up. All of it must be in place before open(), which
    // creates the page and its controller.
    void SetUp() override {
        VodDataTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on with members that may not be set.
        if (HasFatalFailure()) return;
        server.http().setClock(clock);
        profile = useXtream();
        serviceLocator().reset();
        parental = std::make_shared<ParentalControl>(parentalStore, prefs, clock);
        // Keeps the work per PIN small, since the lock test sets and verifies one.
        parental->setIterationsForNewPins(1000);
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ParentalControl>(parental);
        // The cast turns the pointer to the test's own class into one to the interface under which
        // it is registered; the repositories and the sign-in state below need the same.
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        l.registerSingleton<AppDatabase>(database);
        l.registerSingleton<RatedContentRepository>(std::make_shared<RatedContentRepositoryImpl>(database, prefs));
        l.registerSingleton<VodRepository>(std::static_pointer_cast<VodRepository>(vod));
        l.registerSingleton<SeriesRepository>(std::static_pointer_cast<SeriesRepository>(series));
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
    }
    // Takes things down from the outside in: the page and its window while the services still
    // exist, then the pending events, then the locator, and the base fixture last. Emptying the
    // locator first could leave the page or a late event without its services.
    void TearDown() override {
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        VodDataTest::TearDown();
    }

    // The category names the active profile's last answer left.
    void cacheNames(const QString& key, const QString& names) {
        // The profile is part of the key, and the text is stored unparsed, so a test can also
        // leave something that is not a JSON object.
        prefs->setString(category_name_cache::profileKey(key, profile), names);
    }

    // Writes each title to the catalogue and its rating to the preferences, the two places the
    // page joins. Any type other than "vod" lands in the series table. Tests call this before
    // open(), so the first load sees the titles.
    void rate(const QList<Rated>& titles) {
        for (const Rated& t : titles) {
            const QString name = t.name.isEmpty() ? t.id : t.name;
            if (t.type == "vod") {
                runTask(database->catalogue().upsertVodItems(
                    {VodItemsCompanion{.id = t.id,
                                       .name = name,
                                       .streamUrl = "http://127.0.0.1:9/movie/{cred}/{cred}/" + t.id + ".mkv",
                                       .coverUrl = t.cover,
                                       .categoryId = t.category,
                                       .containerExtension = "mkv"}}));
            } else {
                runTask(database->catalogue().upsertSeriesItems(
                    {SeriesItemsCompanion{.id = t.id, .name = name, .coverUrl = t.cover, .categoryId = t.category}}));
            }
            // The id may contain the separator itself: "vod" and "12_3" give user_rating_vod_12_3,
            // from which the page must recover the whole id 12_3 and not just 3.
            prefs->setInt("user_rating_" + t.type + "_" + t.id, t.rating);
        }
    }
    // Counts movie and series category requests alike by the ending of their action, so a load
    // that asks for both adds 2.
    int categoryRequests() const {
        int count = 0;
        for (const auto& request : server.http().requests())
            if (request.query.queryItemValue("action").endsWith("_categories")) ++count;
        return count;
    }

    // Loads the page and takes the controller from its QML property. On a load error it returns
    // null and leaves the controller as it was, so tests assert the result before they call
    // loaded().
    QQuickItem* open() {
        screen = scene.load("import Korvalune\nRatedByCategoryScreen {}", 1000, 800);
        if (!screen) return nullptr;
        controller = qobject_cast<RatedByCategoryController*>(screen->property("controller").value<QObject*>());
        return screen;
    }
    // Waits for the database and the local server; 20 seconds is only the upper limit. Nothing
    // here advances the fake clock, so a request that never gets an answer needs a test to do
    // that.
    bool loaded() {
        return spinUntil([&] { return !controller->loading(); }, std::chrono::seconds(20));
    }
    CategoryGroupListModel* model() { return controller->groups(); }
    // Lists the names in the model's row order, so a comparison checks the sorting of the sections
    // too.
    QStringList sectionNames() {
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << model()->index(i).data(CategoryGroupListModel::NameRole).toString();
        return out;
    }
    // Reads the names in the order of the section's item list, so the sorting within a section is
    // checked as well.
    QStringList itemNames(int row) {
        QStringList out;
        for (const QVariant& item : model()->index(row).data(CategoryGroupListModel::ItemsRole).toList())
            out << item.toMap().value("name").toString();
        return out;
    }
    // The index is the model row: section(0) is the group that sectionNames() lists first.
    QQuickItem* section(int index) {
        scene.window->grabWindow(); // lays the list's delegates out
        return scene.find(qPrintable(QStringLiteral("categorySection_%1").arg(index)));
    }
    // Card numbers start again at 0 in each section, so the search has to begin at the section's
    // item and not at the scene.
    QQuickItem* card(int sectionIndex, int index) {
        return QmlScene::findVisual(section(sectionIndex), QStringLiteral("ratedCard_%1").arg(index));
    }
    // An absent item gives an invalid colour, which equals none of the valid ones it is compared
    // with.
    QColor colorOf(QQuickItem* item, const char* property = "color") {
        return item ? item->property(property).value<QColor>() : QColor();
    }
    AppRouter* router() { return serviceLocator().get<AppRouter>().get(); }

    std::shared_ptr<KeepingSecureStore> parentalStore = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<ParentalControl> parental;
    // Set from useXtream() in SetUp(); cacheNames() builds its keys with it.
    qint64 profile = 0;
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    QmlScene scene;
    // Borrowed, like the controller below. Each load replaces both, and neither may be used once
    // the scene has been released.
    QQuickItem* screen = nullptr;
    RatedByCategoryController* controller = nullptr;
};

TEST_F(RatedByCategoryScreen, WithoutRatingsTheEmptyViewShowsAndNothingIsAsked) {
    // A movie in the catalogue and ratings the page must not take: not integers, not a movie or series key.
    prefs->setString("user_rating_vod_1", "top");
    prefs->setInt("user_rating_episode_5", 2);
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(shown(scene.find("ratedByCategoryEmpty")));
    EXPECT_FALSE(shown(scene.find("ratedByCategoryContent")));
    EXPECT_FALSE(shown(scene.find("ratedByCategoryError")));
    EXPECT_EQ(scene.find("ratedByCategoryEmpty")->property("message").toString(), S::of()->noRatedContent());
    EXPECT_EQ(textOf(scene.find("ratedByCategoryTitle")), "Notes par catégorie");
    // Gives a request that was sent late the chance to arrive before zero is asserted.
    drainEvents();
    EXPECT_EQ(categoryRequests(), 0);
}

// Category 10 holds ratings 2 and -1, an average of (2 - 1) / 2 = 0.5, and category 20 a single 1,
// an average of 1.0. The series therefore come first, although the best single rating is a
// movie's.
TEST_F(RatedByCategoryScreen, GroupsComeBestAverageFirstNamedByTheProvider) {
    rate({{"vod", "12_3", 2, "10", "Film à 2"},
          {"vod", "m2", -1, "10", "Film à -1"},
          {"series", "s1", 1, "20", "Série à 1"},
          {"vod", "gone", 2, "10"}});
    prefs->setInt("user_rating_vod_absent", 2); // not in the catalogue: left out, and its preference kept
    // Removes the row but not the rating, as for a title that has left the catalogue after being
    // rated.
    runTask(database->customStatement("DELETE FROM vod_items WHERE id = 'gone'"));
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(sectionNames(), QStringList({"FR | Séries", "FR | Films"}));
    EXPECT_DOUBLE_EQ(model()->index(0).data(CategoryGroupListModel::AvgRatingRole).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(model()->index(1).data(CategoryGroupListModel::AvgRatingRole).toDouble(), 0.5);
    EXPECT_EQ(itemNames(1), QStringList({"Film à 2", "Film à -1"}));
    // One request for the movie categories and one for the series categories.
    EXPECT_EQ(categoryRequests(), 2);
    // Leaving a title out must not delete its rating, so the title can come back rated.
    EXPECT_TRUE(prefs->getInt("user_rating_vod_absent").has_value());
    EXPECT_TRUE(shown(scene.find("ratedByCategoryContent")));
    // Five ratings are stored, but "gone" and "absent" have no catalogue row and do not count.
    EXPECT_EQ(textOf(scene.find("ratedContentCount")), "3 contenus notés");
    EXPECT_EQ(textOf(child(section(0), "sectionName")), "FR | Séries");

    // The id with "_" opens its own page, encoded as one path segment.
    click(card(1, 0));
    EXPECT_EQ(router()->current().location, "/vod/12_3");
    EXPECT_EQ(router()->current().pathParameters.value("id").toString(), "12_3");
}

TEST_F(RatedByCategoryScreen, AFilterKeepsTheMatchingTitlesAndTheTotal) {
    rate({{"vod", "a2", 2, "10", "A deux"}, {"vod", "a1", 1, "10", "A un"}, {"series", "b", -1, "20", "B"}});
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    // Attached before the filter changes, so the row changes they cause are checked as they
    // happen; Fatal stops the test at the first inconsistent model signal.
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(shown(child(scene.find("ratingFilterAll"), "chipCheck")));

    click(scene.find("ratingFilterTop"));
    EXPECT_EQ(controller->filter(), QVariant(2));
    // Only the 2 passes: category 10 loses its title rated 1, and category 20, left with nothing,
    // disappears as a section.
    EXPECT_EQ(sectionNames(), QStringList({"FR | Films"}));
    EXPECT_EQ(itemNames(0), QStringList({"A deux"}));
    // The count covers the rated titles as a whole, not those the filter lets through.
    EXPECT_EQ(textOf(scene.find("ratedContentCount")), "3 contenus notés");
    EXPECT_TRUE(shown(child(scene.find("ratingFilterTop"), "chipCheck")));
    EXPECT_FALSE(shown(child(scene.find("ratingFilterAll"), "chipCheck")));
    // Choosing the chosen chip again keeps it.
    click(scene.find("ratingFilterTop"));
    EXPECT_EQ(controller->filter(), QVariant(2));

    // No title is rated -2, so the list is empty. The chips must stay visible all the same, or
    // there would be no way back from this filter.
    click(scene.find("ratingFilterBad"));
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(shown(scene.find("noContentWithFilter")));
    EXPECT_EQ(textOf(scene.find("noContentWithFilter")), "Aucun contenu avec ce filtre");
    EXPECT_TRUE(shown(scene.find("ratingFilterStrip")));

    click(scene.find("ratingFilterAll"));
    // No filter is an invalid QVariant rather than 0, because 0 can itself be a stored rating.
    EXPECT_FALSE(controller->filter().isValid());
    EXPECT_EQ(model()->rowCount(), 2);
}

// The filter row starts on the side the layout starts on, with room to spare or overflowing: right to left, the
// first chip is whole at the right edge. A chip given the focus comes whole into view and stays there once chosen.
TEST_F(RatedByCategoryScreen, TheFilterRowStartsOnTheLayoutsSide) {
    // One rated title is enough to get the content view, which holds the filter row, instead of
    // the empty one.
    rate({{"vod", "a2", 2, "10", "A deux"}});
    for (const bool rightToLeft : {false, true}) {
        // The narrow width makes the row overflow, the wide one leaves room to spare.
        for (const int width : {1000, 360}) {
            SCOPED_TRACE(testing::Message() << width << (rightToLeft ? " right to left" : ""));
            const QByteArray mirrored = rightToLeft ? "true" : "false";
            // Each combination needs its own page with its own mirroring and width, which open()
            // does not offer, so the controller has to be fetched again as well.
            screen = scene.load("import QtQuick\nimport Korvalune\nRatedByCategoryScreen { LayoutMirroring.enabled: " +
                                    mirrored + "; LayoutMirroring.childrenInherit: true }",
                                width, 800);
            ASSERT_TRUE(screen) << scene.errors.toStdString();
            controller = qobject_cast<RatedByCategoryController*>(screen->property("controller").value<QObject*>());
            ASSERT_TRUE(loaded());
            QQuickItem* strip = scene.find("ratingFilterStrip");
            ASSERT_TRUE(strip && spinUntil([&] { return strip->isVisible(); }));
            scene.window->grabWindow();
            // Scene coordinates include scrolling and mirroring, so the edges of the row and of a
            // chip can be compared directly.
            const auto drawn = [](QQuickItem* item) {
                return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            };
            const QRectF row = drawn(strip);
            const QRectF first = drawn(scene.find("ratingFilterAll"));
            EXPECT_TRUE(row.contains(first)) << row.left() << ".." << row.right() << ": " << first.left();
            // Measures the gap on the side where reading starts, the right edge when mirrored, and
            // allows one pixel for rounding.
            EXPECT_NEAR(rightToLeft ? row.right() - first.right() : first.left() - row.left(), 0, 1);
            // Focused, then chosen: the chip, wider once chosen, stays in view.
            QQuickItem* last = scene.find("ratingFilterBad");
            // In the narrow row the last chip may start outside the view; focus alone, without a
            // click, has to scroll it in.
            last->forceActiveFocus();
            EXPECT_TRUE(row.contains(drawn(last)));
            click(last);
            ASSERT_EQ(controller->filter(), QVariant(-2));
            // Lays the row out again with the chosen chip's new width before it is measured.
            scene.window->grabWindow();
            EXPECT_TRUE(row.contains(drawn(last)));
        }
    }
}

// Ratings give category 30 an average of 2 and categories 40 and 41 an average of 1 each. Only 30
// has a usable cached name: the movie cache holds an array instead of an object, and the name for
// 40 is stored under the next profile's key.
TEST_F(RatedByCategoryScreen, NamesFallBackOnTheCacheThenOnUnknownWhenTheServerIsDown) {
    server.http().route("GET", "/player_api.php", TestResponse::drop());
    cacheNames(category_name_cache::kSeriesKey, R"({"30":"Séries en cache"})");
    cacheNames(category_name_cache::kVodKey, R"(["not", "an", "object"])");
    // Another profile's names are no names of this one's categories.
    prefs->setString(category_name_cache::profileKey(category_name_cache::kVodKey, profile + 1),
                     R"({"40":"Films d'un autre profil"})");
    rate({{"series", "s1", 2, "30", "Série connue"},
          {"vod", "m1", 1, "40", "Film perdu"},
          {"series", "s2", 1, "41", "Série perdue"}});
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    // Failed name requests do not fail the page; it still has its rows and falls back on other
    // names.
    EXPECT_FALSE(shown(scene.find("ratedByCategoryError")));
    // Each unknown category keeps its own group under the same name.
    EXPECT_EQ(sectionNames(), QStringList({"Séries en cache", "Catégorie inconnue", "Catégorie inconnue"}));
}

TEST_F(RatedByCategoryScreen, AHangingCategoryRequestEndsAtTheTimeOut) {
    server.http().route("GET", "/player_api.php", TestResponse::silent());
    cacheNames(category_name_cache::kVodKey, R"({"10":"Films en cache"})");
    rate({{"vod", "m1", 2, "10"}});
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    // Both requests must be out before the clock moves, so that the whole time out is measured
    // while they are waiting.
    ASSERT_TRUE(spinUntil([&] { return categoryRequests() == 2; }));
    drainEvents();
    EXPECT_TRUE(controller->loading());
    EXPECT_TRUE(shown(scene.find("ratedByCategoryLoading")));

    // Stops one millisecond short to show that loading lasts up to the limit; the next millisecond
    // ends it.
    clock->advance(RatedByCategoryController::kCategoryTimeout - std::chrono::milliseconds(1));
    drainEvents();
    EXPECT_TRUE(controller->loading());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sectionNames(), QStringList({"Films en cache"}));
}

TEST_F(RatedByCategoryScreen, AFailingRowReadShowsTheErrorViewAndRetryRecovers) {
    rate({{"vod", "m1", 2, "10", "Film"}});
    runTask(database->open());
    const QString path = QDir(dir.path()).filePath("Documents/korvalune.db");
    // Renaming the table makes the page's read fail but keeps the rows, so renaming it back is all
    // the recovery the retry needs.
    rawSql(path, "ALTER TABLE vod_items RENAME TO vod_items_away");
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    auto* error = scene.find("ratedByCategoryError");
    ASSERT_TRUE(shown(error));
    EXPECT_FALSE(controller->errorText().isEmpty());
    EXPECT_FALSE(shown(scene.find("ratedByCategoryEmpty")));
    // Names are not asked for when the rows could not be read.
    EXPECT_EQ(categoryRequests(), 0);

    rawSql(path, "ALTER TABLE vod_items_away RENAME TO vod_items");
    click(child(error, "errorRetry"));
    // Waits for the row as well, because "not loading" alone is also true of the failed load
    // before the retry takes effect.
    ASSERT_TRUE(spinUntil([&] { return !controller->loading() && model()->rowCount() == 1; }));
    EXPECT_FALSE(shown(error));
    EXPECT_EQ(itemNames(0), QStringList({"Film"}));
}

TEST_F(RatedByCategoryScreen, TitlesOfLockedCategoriesAreLeftOutWhileLocked) {
    rate({{"vod", "m1", 2, "10", "Tout public"}, {"vod", "m2", 1, "11", "Verrouillé"}});
    runTask(parental->setLockedCategories({"11"}));
    runTask(parental->setPIN("1234")); // locks
    ASSERT_TRUE(parental->isLocked());
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sectionNames(), QStringList({"FR | Films"}));
    // The total leaves the locked title out too, so the count does not give it away.
    EXPECT_EQ(controller->totalCount(), 1);

    // The page is not reloaded: it has to follow the change of the lock by itself, here and when
    // the session is locked again.
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    drainEvents();
    // Category 11 is VOSTFR; its average of 1 puts it after category 10 with 2.
    EXPECT_EQ(sectionNames(), QStringList({"FR | Films", "VOSTFR"}));
    parental->lockSession();
    drainEvents();
    EXPECT_EQ(sectionNames(), QStringList({"FR | Films"}));
}

// The series average (0 + 3 + 2) / 3, about 1.67, and the movies (1 + 1) / 2 = 1, so the series
// are section 0 and the movies section 1.
TEST_F(RatedByCategoryScreen, SectionsCountEachRatingAndCardsShowTheirRating) {
    rate({{"vod", "g1", 1, "10", "Bien 1"},
          {"vod", "g2", 1, "10", "Bien 2"},
          {"series", "odd0", 0, "20", "Zéro"},
          {"series", "odd3", 3, "20", "<b>Trois</b> & <i>co</i>"},
          {"series", "top", 2, "20", "Top"}});
    ASSERT_TRUE(open()) << scene.errors.toStdString();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(sectionNames(), QStringList({"FR | Séries", "FR | Films"}));

    // Only 1s: a single green counter, and the pill.
    auto* good = section(1);
    ASSERT_TRUE(good);
    EXPECT_TRUE(shown(child(good, "badgeGood")));
    EXPECT_EQ(textOf(child(child(good, "badgeGood"), "badgeText")), "2 Bien");
    EXPECT_EQ(colorOf(child(good, "badgeGood"), "tint"), QColor("#4CAF50"));
    for (const char* other : {"badgeTop", "badgeMeh", "badgeBad"}) EXPECT_FALSE(shown(child(good, other))) << other;
    EXPECT_EQ(textOf(child(good, "sectionPillText")), "2");

    // Ratings 0 and 3 count in the pill only, with a badge in the secondary colour and a thumb up.
    auto* odd = section(0);
    // The pill counts all three titles, while the Top counter below counts only the one rated 2.
    EXPECT_EQ(textOf(child(odd, "sectionPillText")), "3");
    EXPECT_EQ(textOf(child(child(odd, "badgeTop"), "badgeText")), "1 Top");
    for (const char* other : {"badgeGood", "badgeMeh", "badgeBad"}) EXPECT_FALSE(shown(child(odd, other))) << other;
    // Best rating first, 3, 2, 0, so cards 0 and 2 are the ones with unusual ratings and card 1 is
    // the Top one.
    EXPECT_EQ(itemNames(0), QStringList({"<b>Trois</b> & <i>co</i>", "Top", "Zéro"}));
    // Takes the secondary colour from a text drawn in it, so the check does not depend on a fixed
    // theme value.
    const QColor secondary = colorOf(scene.find("ratedContentCount"));
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        auto* c = card(0, i);
        ASSERT_TRUE(c);
        EXPECT_EQ(colorOf(child(c, "ratingBadge")), secondary);
        EXPECT_EQ(textOf(child(c, "ratingIcon")), "thumb_up");
        EXPECT_FALSE(shown(child(c, "ratingIconSecond")));
    }
    EXPECT_EQ(colorOf(child(card(0, 1), "ratingBadge")), QColor("#4A9EFF"));
    EXPECT_TRUE(shown(child(card(0, 1), "ratingIconSecond")));

    // A name with markup is drawn as typed.
    auto* title = child(card(0, 0), "cardTitle");
    EXPECT_EQ(textOf(title), "<b>Trois</b> & <i>co</i>");
    // With automatic detection a QML Text would render these tags as formatting instead of showing
    // them.
    EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));

    // A series without cover: the TV block and the series label; a movie's block is a movie.
    auto* bare = card(0, 2);
    EXPECT_TRUE(shown(child(bare, "posterPlaceholder")));
    EXPECT_EQ(textOf(child(bare, "placeholderIcon")), "tv");
    EXPECT_EQ(textOf(child(bare, "typeLabel")), S::of()->serie());
    EXPECT_EQ(textOf(child(card(1, 0), "typeLabel")), S::of()->movie());
    EXPECT_EQ(textOf(child(card(1, 0), "placeholderIcon")), "movie");

    click(card(0, 1));
    EXPECT_EQ(router()->current().location, "/series/top");
}

TEST(CategoryGroups, AverageOfNoItemIsZeroAndFilterKeepsOrder) {
    // A group without items must not divide by its size of zero.
    EXPECT_EQ((CategoryGroup{"x", "X", {}}).avgRating(), 0.0);
    const QList<CategoryGroup> groups = CategoryGroup::groupByCategory({{"1", "a", "vod", -1, {}, "A"},
                                                                        {"2", "b", "vod", 1, {}, "B"},
                                                                        {"3", "c", "vod", 2, {}, "A"},
                                                                        {"4", "d", "vod", 1, {}, "A"}},
                                                                       {{"A", "Alpha"}}, "?");
    // B averages 1, A (-1, 2, 1) two thirds.
    ASSERT_EQ(groups.size(), 2);
    // Category B is missing from the name map and so gets the fallback passed as the last
    // argument.
    EXPECT_EQ(groups[0].name, "?");
    EXPECT_EQ(groups[1].name, "Alpha");
    // Items are sorted by rating within a group: id 3, rated 2, comes before id 1, which was first
    // in the input.
    EXPECT_EQ(groups[1].items.first().id, "3");
    // Leaves id 2 in B and id 4 in A; the groups keep their places.
    const auto ones = CategoryGroup::filtered(groups, 1);
    ASSERT_EQ(ones.size(), 2);
    EXPECT_EQ(ones[1].items.size(), 1);
    EXPECT_EQ(ones[1].items.first().id, "4");
    // Adds up the items of both groups, 1 + 3; filtering has returned new groups and left these
    // whole.
    EXPECT_EQ(CategoryGroup::countOf(groups), 4);
}
