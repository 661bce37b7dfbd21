/*
 * Tests the application's QML window end to end: routing, colour filters, reminders, achievement
 * toasts, theme, locale and the page shown when the database is refused. The RootView fixture
 * registers fakes in the service locator, loads the real root view into a QML engine, and then the
 * tests act on the fakes or the router and look items up by object name or read pixels of the
 * grabbed window. Since the fakes are shared between fixture and locator, a change made by a test
 * reaches the loaded view. The RootViewStart tests skip the fixture and build an engine for each
 * case, one through the whole start-up sequence and one from hand-made refusals. Services must be
 * registered before the view loads, and the engine is destroyed before the locator is emptied.
 */
#include "app/error_reporter.h"
#include "app/root_view.h"
#include "core/database/app_database.h"
#include "core/database/database_exception.h"
#include "core/di/service_locator.h"
#include "core/di/startup_sequence.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievements_catalog.h"
#include "core/frame/color_filter_source.h"
#include "core/frame/epg_reminder_source.h"
#include "core/router/app_router.h"
#include "core/services/visual_filter_service.h"
#include "core/theme/theme_manager.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQmlExpression>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class FakeFilters : public ColorFilterSource {
public:
    std::optional<ColorMatrix> daltonianFilter() const override { return daltonian; }
    bool nightVisionEnabled() const override { return night; }
    // Both values are stored before the one signal, so a slot that reads the getters sees the new
    // pair and not a half-changed state.
    void set(std::optional<ColorMatrix> d, bool n) {
        daltonian = d;
        night = n;
        Q_EMIT filtersChanged();
    }
    std::optional<ColorMatrix> daltonian;
    bool night = false;
};

class FakeReminders : public EpgReminderSource {
public:
    // Keeps the callback instead of scheduling anything, so a test decides when a reminder falls
    // due by calling handler itself.
    void start(std::function<void(const EpgReminderNotice&)> onDue) override { handler = std::move(onDue); }
    // Throws so that a caller that lets the exception escape while the view is being taken down
    // makes the test fail.
    void stop() override { throw std::runtime_error("stop fails"); }
    std::function<void(const EpgReminderNotice&)> handler;
};

class RootView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The root moves to the temporary directory before any service is created, and the locator
        // is emptied so that no registration from an earlier test survives.
        Folders::setRoot(dir.path());
        auto& l = serviceLocator();
        l.reset();
        auto store = std::make_shared<PreferencesStore>();
        // The light theme is fixed before the view loads because the pixel and colour checks count
        // on its 0xF5 grey background.
        store->setString("theme_mode", "light");
        l.registerSingleton<PreferencesStore>(store);
        // Each fake is registered under its interface, while the fixture keeps a pointer of the
        // concrete type to drive the same object.
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        l.registerSingleton<ColorFilterSource>(std::static_pointer_cast<ColorFilterSource>(filters));
        l.registerSingleton<EpgReminderSource>(std::static_pointer_cast<EpgReminderSource>(reminders));
        l.registerSingleton<AchievementToastQueue>(std::static_pointer_cast<AchievementToastQueue>(notifier));
        // The session is signed in before loading, as profile 3 and without a server address; the
        // banner test starts from this state.
        auth->setState(AuthStatus::authenticated, 3);
        // Qt wants the graphics API chosen before the first window sets up its scene graph, so
        // this comes ahead of loading any QML.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        engine = std::make_unique<QQmlApplicationEngine>();
        ErrorReporter::init(*engine);
        // A fatal failure here ends SetUp and GoogleTest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(loadRootView(*engine));
        // The engine owns the root object, so this raw pointer is valid only until engine.reset().
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_TRUE(window);
        // Fetched after loading because the fixture registers no router of its own.
        router = serviceLocator().get<AppRouter>().get();
    }
    void TearDown() override {
        // The QML objects go first, while the services they use are still registered. Resetting an
        // engine that a test has already reset does nothing.
        engine.reset();
        serviceLocator().reset();
        Folders::setRoot({});
    }

    // Searches the whole object tree by objectName and gives null when nothing matches or the
    // match is not a QQuickItem, so tests assert the result before using it.
    QQuickItem* find(const char* name) { return window->findChild<QQuickItem*>(name); }
    QObject* routed() { return window->findChild<QObject*>("routedPage"); }
    // Each call renders and reads back a complete frame. The coordinates index the grabbed image,
    // so they equal window coordinates at a device pixel ratio of 1.
    QRgb pixel(int x, int y) { return window->grabWindow().pixel(x, y); }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<FakeFilters> filters = std::make_shared<FakeFilters>();
    std::shared_ptr<FakeReminders> reminders = std::make_shared<FakeReminders>();
    std::shared_ptr<AchievementNotifier> notifier = std::make_shared<AchievementNotifier>();
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    AppRouter* router = nullptr;
};

TEST_F(RootView, RoutesPagesPlaceholdersAndTheErrorPage) {
    EXPECT_EQ(window->title(), "Korvalune");
    router->go("/nowhere");
    drainEvents();
    EXPECT_TRUE(routed()->property("showingNotFound").toBool());
    auto* text = find("notFoundText");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->property("text").toString().startsWith("Page introuvable : "));

    // The route exists but its id is not a number, which must give the error page rather than the
    // not-found page.
    router->go("/actor/abc");
    drainEvents();
    EXPECT_TRUE(routed()->property("showingError").toBool());

    // A valid id afterwards must clear both flags, so one bad address does not leave the view
    // stuck.
    router->go("/actor/287?name=X");
    drainEvents();
    EXPECT_FALSE(routed()->property("showingError").toBool());
    EXPECT_FALSE(routed()->property("showingNotFound").toBool());
}

TEST_F(RootView, DemoBannerFollowsTheSignedInProfile) {
    router->go("/home");
    drainEvents();
    auto* banner = find("demoBanner");
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isVisible());
    // The profile changes without any navigation, so the banner has to react to the auth state
    // itself; the demo scheme shows it and the ordinary server address below hides it again.
    auth->setState(AuthStatus::authenticated, 4, "demo://localhost");
    drainEvents();
    EXPECT_TRUE(banner->isVisible());
    auth->setState(AuthStatus::authenticated, 5, "http://iptv.example:8080");
    drainEvents();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(RootView, ColourFiltersOverTheWholeWindow) {
    router->go("/nowhere"); // a plain page on the light background
    window->resize(400, 300);
    window->show();
    ASSERT_TRUE(spinUntil([&] { return qGray(pixel(5, 5)) > 200; }));
    const QColor plain = QColor::fromRgb(pixel(5, 5));
    EXPECT_NEAR(plain.red(), 0xF5, 2);

    filters->set(std::nullopt, true);
    drainEvents();
    // The threshold lies between the plain red of 245 and the filtered one of about 73, so passing
    // it means the filter has reached the screen.
    ASSERT_TRUE(spinUntil([&] { return QColor::fromRgb(pixel(5, 5)).red() < 120; }));
    QColor night = QColor::fromRgb(pixel(5, 5));
    // Night vision keeps 0.3 of red and 0.05 of green: 245 becomes about 73.5 and 12.25.
    EXPECT_NEAR(night.red(), 0.3 * 0xF5, 3);
    EXPECT_NEAR(night.green(), 0.05 * 0xF5, 3);

    // Colour-blind first (here: red from blue, which the page has as much of), night vision on its result.
    filters->set(ColorMatrix{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, true);
    // Waits on green because red is about 73 before and after the change, whereas green drops from
    // about 12 to 0. With the filters in the opposite order, red would be taken from night
    // vision's blue output instead of the page's 245.
    ASSERT_TRUE(spinUntil([&] { return QColor::fromRgb(pixel(5, 5)).green() < 3; }));
    night = QColor::fromRgb(pixel(5, 5));
    EXPECT_NEAR(night.red(), 0.3 * 0xF5, 3);
    EXPECT_NEAR(night.blue(), 0, 2);

    filters->set(std::nullopt, false);
    ASSERT_TRUE(spinUntil([&] { return QColor::fromRgb(pixel(5, 5)).green() > 200; }));
}

// The colour-vision matrices over the real window: pure red under deuteranopia, white under every mode.
TEST_F(RootView, DaltonianModesRecolourTheWindow) {
    router->go("/nowhere");
    window->resize(400, 300);
    window->show();
    QQmlComponent component(engine.get());
    // The high z keeps the square above the page's own content, and its position leaves the pixel
    // at (5, 5) showing the background.
    component.setData("import QtQuick\nRectangle { color: '#ff0000'; x: 100; y: 100; width: 60; height: 60; z: 1000 }",
                      QUrl());
    std::unique_ptr<QQuickItem> red(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(red) << component.errorString().toStdString();
    // This sets the visual parent only; the unique_ptr still owns the item and deletes it at the
    // end of the body, before TearDown destroys the engine.
    red->setParentItem(qobject_cast<QQuickItem*>(routed()));
    // The centre of the 60 by 60 square, in scene coordinates, keeps the sample away from its
    // edges.
    const QPoint inside = red->mapToScene(QPointF(30, 30)).toPoint();
    ASSERT_TRUE(spinUntil([&] { return QColor::fromRgb(pixel(inside.x(), inside.y())) == QColor(255, 0, 0); }));

    // Deuteranopia comes last because the checks after the loop read the window as the final mode
    // leaves it.
    for (auto mode : {DaltonianMode::protanopia, DaltonianMode::tritanopia, DaltonianMode::deuteranopia}) {
        SCOPED_TRACE(static_cast<int>(mode));
        filters->set(DaltonianMatrices::of(mode), false);
        // The same matrix is applied on the CPU to opaque red, giving the channel values that the
        // rendered pixel must match.
        const auto expected = ColorMatrices::apply(*DaltonianMatrices::of(mode), {255, 0, 0, 255});
        ASSERT_TRUE(spinUntil(
            [&] { return std::abs(QColor::fromRgb(pixel(inside.x(), inside.y())).green() - expected[1]) < 3; }));
        const QColor seen = QColor::fromRgb(pixel(inside.x(), inside.y()));
        EXPECT_NEAR(seen.red(), expected[0], 2);
        EXPECT_NEAR(seen.blue(), expected[2], 2);
        // A grey has equal channels and must come through unchanged, here 245 in all three, which
        // holds when each colour row of the matrix sums to 1.
        const QColor page = QColor::fromRgb(pixel(5, 5));
        EXPECT_NEAR(page.red(), 0xF5, 2);
        EXPECT_NEAR(page.green(), 0xF5, 2);
        EXPECT_NEAR(page.blue(), 0xF5, 2);
    }
    // These figures are written out, about 159, 178 and 0, because the loop takes both sides from
    // DaltonianMatrices and would not notice a wrong coefficient there.
    const QColor red2 = QColor::fromRgb(pixel(inside.x(), inside.y()));
    EXPECT_NEAR(red2.red(), 0.625 * 255, 2);
    EXPECT_NEAR(red2.green(), 0.7 * 255, 2);
    EXPECT_NEAR(red2.blue(), 0, 2);
}

TEST_F(RootView, ReminderNoticeAndAchievementToasts) {
    // Loading the view must already have started the reminder source; otherwise there is no
    // callback to invoke.
    ASSERT_TRUE(reminders->handler);
    reminders->handler(EpgReminderNotice{"Le Journal", "France 2", 5});
    auto* notice = find("reminderNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->property("headline").toString(), QString::fromUtf8("Le Journal commence bientôt !"));
    EXPECT_EQ(notice->property("detail").toString(), QString::fromUtf8("France 2 · dans 5 min"));

    notifier->enqueueAll({*AchievementsCatalog::getById("first_watch"), *AchievementsCatalog::getById("marathon_4h")});
    // Queuing alone shows nothing: the first toast appears once the fake clock has moved on 300
    // ms.
    EXPECT_FALSE(find("achievementToast"));
    clock->advance(300ms);
    auto* toast = find("achievementToast");
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->property("achievement").value<Achievement>().title, "Premier pas");
    clock->advance(5300ms);
    // Carries out pending deleteLater calls, so the lookup by name cannot return a first toast
    // that is merely waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    toast = find("achievementToast");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->property("achievement").value<Achievement>().title, "Marathon");

    // Leaving stops the reminder service; its failure is swallowed.
    engine.reset();
}

// The real start-up over the real database: a text file in place of the database gives its page and
// nothing behind it; a zero-byte file is a new database and the app starts.
TEST(RootViewStart, ATextFileInPlaceOfTheDatabaseShowsItsPageAndAnEmptyOneStartsTheApp) {
    struct Case {
        const char* name;
        QByteArray contents;
        bool page;
    };
    for (const auto& c : {Case{"text", "Liste de courses : pain, lait, œufs\n", true}, Case{"zero bytes", {}, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Folders::setRoot(dir.path());
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(std::make_shared<PreferencesStore>());
        const QString path = QDir(Folders::documents()).filePath("korvalune.db");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        auto database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        auto engine = std::make_unique<QQmlApplicationEngine>();

        StartupSequence::Steps steps;
        // A coroutine lambda reads its captures from the closure, not from the coroutine frame, so
        // steps and sequence must outlive runTask; both last until the end of the iteration.
        steps.openDatabase = [database]() -> QCoro::Task<> { co_await database->open(); };
        steps.installErrorHooks = [&engine] { ErrorReporter::init(*engine); };
        // ASSERT_TRUE returns from this lambda only. The failure is recorded, and the test body
        // goes on to its own check of the root objects.
        steps.runRootView = [&engine] { ASSERT_TRUE(ErrorReporter::runGuarded(*engine)); };
        steps.showDatabaseError = [&engine](const UnreadableDatabaseException& e) {
            ASSERT_TRUE(ErrorReporter::runGuarded(*engine, &e));
        };
        StartupSequence sequence(steps);
        // Created before the sequence runs, so that the log lines counted below include those of
        // the start-up.
        LogCapture log;
        runTask(sequence.run());
        // Exactly one root window must exist: the error page and the application view exclude each
        // other, as the two comparisons with c.page confirm.
        ASSERT_EQ(engine->rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_TRUE(window);
        auto* page = window->findChild<QQuickItem*>("databaseErrorPage");
        EXPECT_EQ(page != nullptr, c.page);
        EXPECT_EQ(window->findChild<QObject*>("routedPage") == nullptr, c.page);
        if (c.page) {
            EXPECT_EQ(window->findChild<QQuickItem*>("databaseErrorPath")->property("text").toString(),
                      QDir::toNativeSeparators(path));
            EXPECT_EQ(window->findChild<QQuickItem*>("databaseErrorTitle")->property("text").toString(),
                      QString::fromUtf8("Impossible d'ouvrir la base de données"));
            // SQLite's English words stay folded under the technical details until asked for.
            auto* reason = window->findChild<QQuickItem*>("databaseErrorReason");
            ASSERT_TRUE(reason);
            EXPECT_EQ(reason->property("text").toString(), "file is not a database");
            EXPECT_FALSE(reason->isVisible());
            auto* toggle = window->findChild<QQuickItem*>("databaseErrorDetailsToggle");
            ASSERT_TRUE(toggle);
            EXPECT_TRUE(toggle->isVisible());
            // Invoking the signal by name runs its handlers without needing a rendered window or a
            // simulated mouse press.
            QMetaObject::invokeMethod(toggle, "clicked");
            EXPECT_TRUE(reason->isVisible());
            EXPECT_TRUE(window->findChild<QQuickItem*>("databaseErrorAdvice")
                            ->property("text")
                            .toString()
                            .startsWith(QString::fromUtf8("Pour repartir d'une base vide")));
            // Nothing that reads the database was started, and the file is as it was.
            EXPECT_FALSE(serviceLocator().isRegistered<AppRouter>());
            EXPECT_EQ(log.count("[DB] The database cannot be opened"), 1);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.contents);
        } else {
            // A new SQLite file has user_version 0, so finding schemaVersion shows that the schema
            // was really created in the zero-byte file.
            EXPECT_EQ(runTask(database->customSelect("PRAGMA user_version")).front().readInt("user_version"),
                      AppDatabase::schemaVersion);
            EXPECT_EQ(log.count("[DB]"), 0);
        }
        engine.reset();
        serviceLocator().reset();
        Folders::setRoot({});
    }
}

// The page's advice follows the refusal: a file that reads but cannot be written (read-only, no rights, or its
// companions not creatable beside it) asks for write rights; anything else, to start from an empty file.
TEST(RootViewStart, TheDatabasePageGivesTheAdviceOfItsRefusal) {
    QTemporaryDir dir;
    const QString path = dir.filePath("korvalune.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // No database is opened in this test. The file just has to exist and be readable, since that
    // is what the SQLITE_CANTOPEN case depends on.
    file.write("SQLite format 3");
    file.close();
    const struct {
        int code;
        // The start of the expected text, compared as a prefix.
        const char* advice;
    } cases[] = {{8 /* SQLITE_READONLY */, "Fermez l'app, rendez ce fichier"},
                 {14 /* SQLITE_CANTOPEN, the file readable */, "Fermez l'app, rendez ce fichier"},
                 {26 /* SQLITE_NOTADB */, "Pour repartir d'une base vide"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(std::make_shared<PreferencesStore>());
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        auto engine = std::make_unique<QQmlApplicationEngine>();
        ErrorReporter::init(*engine);
        // Passed on by address, so it is a local that outlives the call to runGuarded.
        const UnreadableDatabaseException refusal(c.code, "refused", path);
        ASSERT_TRUE(ErrorReporter::runGuarded(*engine, &refusal));
        ASSERT_EQ(engine->rootObjects().size(), 1);
        auto* advice = engine->rootObjects().first()->findChild<QQuickItem*>("databaseErrorAdvice");
        ASSERT_TRUE(advice);
        EXPECT_TRUE(advice->property("text").toString().startsWith(QString::fromUtf8(c.advice)))
            << advice->property("text").toString().toStdString();
        engine.reset();
        serviceLocator().reset();
    }
}

TEST_F(RootView, FollowsTheThemeManager) {
    auto* manager = serviceLocator().get<ThemeManager>().get();
    // The value is in ARGB order: opaque, with 0xF5 in each channel, from the light mode stored in
    // SetUp.
    EXPECT_EQ(window->color().rgba(), 0xFFF5F5F5u);
    runTask(manager->setThemeMode(AppThemeMode::grey));
    ASSERT_TRUE(spinUntil([&] { return window->color().rgba() == 0xFF2A2A2Eu; }));
    // Arabic is set at run time, so the window must pick up the new locale without being loaded
    // again.
    runTask(manager->setLocale("ar"));
    drainEvents();
    EXPECT_EQ(window->property("locale").value<QLocale>().language(), QLocale::Arabic);
}

} // namespace
