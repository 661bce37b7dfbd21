#include "gallery_view.h"

#include "../features/settings/fake_network_environment.h"
#include "../features/speedtest/fake_speed_test_service.h"
#include "app/configure_dependencies.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "features/settings/presentation/network_diagnostic_page.h"
#include "features/speedtest/presentation/speed_test_page.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The speed test (no history yet, a run under way, the result with its history) and the network
// diagnostic (before and after a run over stand-ins) in the theme of this run, at the three sizes.
TEST(DiagnosticsGallery, SpeedTestAndDiagnosticAtEverySize) {
    GalleryApp app;
    auto clock = std::make_shared<FakeClock>(QDateTime::currentDateTime());
    auto service = std::make_shared<FakeSpeedTestService>(clock);
    serviceLocator().replaceLazySingleton<SpeedTestService>([service] { return service; });
    auto database = serviceLocator().get<AppDatabase>();
    const qint64 id = runTask(database->providerProfiles().insertProfile(
        ProfilesCompanion::insert("Salon", "http://korva:s3cret@provider.example:8080/", "korva", "s3cret")));
    runTask(database->providerProfiles().setActiveProfile(id));
    // Somebody is watching, so the shell does not send the gallery to the viewer picker.
    SubProfile viewer = runTask(serviceLocator().get<SubProfileRepository>()->createSubProfile(
        id, "Zoé", "animal_fox", false, std::nullopt, {}));
    viewer.isActive = true;
    serviceLocator().get<SubProfileService>()->setActive(viewer);
    app.auth->setState(AuthStatus::authenticated, int(id));

    TestHttpServer closed; // a refused port for the diagnostic's provider checks
    ASSERT_TRUE(closed.listen());
    const QString refused = closed.baseUrl();
    closed.close();

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto page = [&] { return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>()); };
    const auto stepService = [&] {
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    };

    // The splash page leaves on its own time (to the sign-in page, which sends a signed-in user on).
    ASSERT_TRUE(spinUntil([&] { return router->location() != "/splash"; }));
    router->go("/home");
    ASSERT_TRUE(spinUntil([&] { return router->location() == "/home"; }));

    GalleryShots shots{view, {}, QStringLiteral("diagnostics-")};
    bool first = true;
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();

        router->go("/home");
        ASSERT_TRUE(settle(view.window));
        router->go("/speedtest");
        ASSERT_TRUE(page());
        QPointer<SpeedTestPage> speed = page()->property("page").value<SpeedTestPage*>();
        ASSERT_TRUE(speed);
        if (first) shots.shoot("speedtest-idle");

        // A run in its download phase, then done; three older runs in the history.
        speed->start();
        ASSERT_TRUE(spinUntil([&] { return speed->running(); }));
        stepService();
        shots.shoot("speedtest-running");
        ASSERT_EQ(router->location(), "/speedtest");
        ASSERT_TRUE(speed) << "the screen was rebuilt during the run: " << router->location().toStdString();
        while (service->busy()) stepService();
        const QDateTime now = QDateTime::currentDateTime();
        QStringList stored = app.prefs->getStringList("speedtest_history").value_or(QStringList{}).mid(0, 1);
        stored << SpeedTestResult{180, 4.2, 45, now.addSecs(-3 * 3600)}.serialize()
               << SpeedTestResult{-1, 0.0, -1, now.addDays(-2)}.serialize()
               << SpeedTestResult{62, 512.3, 12, now.addSecs(-300)}.serialize();
        app.prefs->setStringList("speedtest_history", stored);
        router->go("/home");
        ASSERT_TRUE(settle(view.window));
        router->go("/speedtest");
        shots.shoot("speedtest-result");

        router->go("/settings/network-diagnostic");
        ASSERT_TRUE(page());
        auto* diagnostic = page()->property("page").value<NetworkDiagnosticPage*>();
        ASSERT_TRUE(diagnostic);
        shots.shoot("diagnostic-idle");
        auto network = std::make_shared<FakeNetwork>(clock);
        Profile profile;
        profile.url = refused;
        profile.username = "korva";
        profile.password = "s3cret";
        diagnostic->setDependencies({network,
                                     []() -> QCoro::Task<bool> { co_return false; },
                                     [profile]() -> std::optional<Profile> { return profile; },
                                     clock,
                                     "lookup.example",
                                     {}});
        runTask(diagnostic->_runAll());
        shots.shoot("diagnostic-after-run");
        first = false;
    }
    EXPECT_EQ(shots.saved, shots.expected);
    router->go("/home");
    EXPECT_TRUE(settle(view.window));
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
