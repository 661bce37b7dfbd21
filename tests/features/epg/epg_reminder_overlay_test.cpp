/*
 * Runs two end-to-end checks of programme reminders. The first loads the real QML root view over
 * hand-registered singletons and follows one reminder from the service to the on-screen notice,
 * then to its disappearance and the end of checking. The second configures a whole container and
 * checks how the reminder and guide classes are wired in it. Both change the process-wide folders
 * root, and the first also fills the global service locator, so each test puts back what it
 * changed as its last step.
 */
#include "app/configure_dependencies.h"
#include "app/error_reporter.h"
#include "app/root_view.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/epg/epg_reminder_notices.h"
#include "core/epg/epg_reminder_service.h"
#include "core/router/auth_state_source.h"
#include "features/epg/data/epg_local_datasource.h"
#include "features/epg/data/epg_remote_datasource.h"
#include "features/epg/data/epg_repository_impl.h"
#include "features/epg/domain/get_epg_for_channel_use_case.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

// Local time on one fixed day, so the first test's due times do not depend on when it runs.
QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, 5), QTime(h, m, s)); }

// The root view over the real reminder service, on a fake clock and an in-memory preferences store.
TEST(EpgReminderOverlay, ShowsTheDueReminderForEightSeconds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Folders::setRoot(dir.path());
    auto& l = serviceLocator();
    l.reset();
    // A reminder falls due five minutes before its start: 20:00 gives 19:55, so at 19:56 it is
    // already due when checking begins.
    auto clock = std::make_shared<FakeClock>(at(19, 56));
    auto prefs = std::make_shared<PreferencesStore>();
    prefs->setString("theme_mode", qEnvironmentVariable("KRV_GALLERY_THEME", "dark"));
    auto service = std::make_shared<EpgReminderService>(prefs, clock);
    runTask(service->addReminder("2", "France 2", "Le Journal de 20h", at(20, 0), at(20, 45)));
    l.registerSingleton<PreferencesStore>(prefs);
    l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
    auto auth = std::make_shared<ManualAuthStateSource>();
    auth->setState(AuthStatus::authenticated, 1);
    l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
    l.registerSingleton<EpgReminderSource>(std::make_shared<EpgReminderNotices>(service));

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    auto engine = std::make_unique<QQmlApplicationEngine>();
    ErrorReporter::init(*engine);
    ASSERT_TRUE(loadRootView(*engine));
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    ASSERT_TRUE(window);
    window->resize(1280, 800);
    drainEvents();

    // The root view started the service, whose first check found the reminder due.
    auto* notice = window->findChild<QQuickItem*>("reminderNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->property("headline").toString(), QString::fromUtf8("Le Journal de 20h commence bientôt !"));
    // The text carries five minutes although the clock reads 19:56, four minutes before the start.
    EXPECT_EQ(notice->property("detail").toString(), QString::fromUtf8("France 2 · dans 5 min"));
    EXPECT_FALSE(service->hasReminder("2", at(20, 0)));

    const QImage picture = window->grabWindow();
    // Samples a point 6 units inside the left edge at half height. The grabbed picture is in
    // device pixels, so the scene point is scaled: at a ratio of 2, x = 20 reads pixel 40.
    const QPointF corner = notice->mapToScene(QPointF(6, notice->height() / 2));
    const qreal ratio = window->devicePixelRatio();
    EXPECT_EQ(QColor(picture.pixel(int(corner.x() * ratio), int(corner.y() * ratio))).rgb() & 0xFFFFFF, 0x8B5CF6u);
    if (const QString out = qEnvironmentVariable("KRV_GALLERY_DIR"); !out.isEmpty()) {
        QDir().mkpath(out + "/epg");
        picture.save(out + "/epg/reminder_notice_" + qEnvironmentVariable("KRV_GALLERY_THEME", "dark") + ".png");
    }

    // 7900 ms and then 100 ms add up to exactly eight seconds, which pins the moment of hiding
    // from both sides.
    clock->advance(7900ms);
    EXPECT_TRUE(notice->isVisible());
    clock->advance(100ms);
    EXPECT_FALSE(notice->isVisible());

    // Leaving the root view stops the checks: a reminder due afterwards waits for the next start.
    engine.reset();
    // Its due time, 19:56, has already passed, so a check in the next minute would fire it and
    // hasReminder would turn false.
    runTask(service->addReminder("3", "TF1", "Météo", at(20, 1), at(20, 10)));
    clock->advance(60s);
    EXPECT_TRUE(service->hasReminder("3", at(20, 1)));

    l.reset();
    Folders::setRoot({});
}

// The container's reminder source is the one reminder service; the guide classes are built on first use.
TEST(EpgContainer, ReminderSourceAndGuideClasses) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    ServiceLocator locator;
    StartupHooks hooks;
    runTask(configureDependencies(locator, hooks));
    // Configuring only registers the service; the first get below builds it.
    EXPECT_FALSE(locator.isBuilt<EpgReminderService>());

    // The start is 60 seconds ahead of the system time, inside the five-minute window. The check
    // made within start() therefore announces it at once, and stop() can follow immediately with
    // the list already filled.
    const QDateTime start = QDateTime::currentDateTime().addSecs(60);
    runTask(locator.get<EpgReminderService>()->addReminder("2", "France 2", "Le Journal", start, start.addSecs(3600)));
    QStringList notices;
    locator.get<EpgReminderSource>()->start([&](const EpgReminderNotice& n) { notices << n.headline(); });
    locator.get<EpgReminderSource>()->stop();
    EXPECT_EQ(notices, QStringList({QString::fromUtf8("Le Journal commence bientôt !")}));
    EXPECT_FALSE(locator.get<EpgReminderService>()->hasReminder("2", start));

    EXPECT_TRUE(std::dynamic_pointer_cast<EpgRepositoryImpl>(locator.get<EpgRepository>()));
    EXPECT_TRUE(locator.get<GetEpgForChannelUseCase>());
    for (auto lifetime : {locator.lifetimeOf<EpgReminderService>(), locator.lifetimeOf<EpgRepository>(),
                          locator.lifetimeOf<EpgLocalDatasource>(), locator.lifetimeOf<EpgRemoteDatasource>(),
                          locator.lifetimeOf<GetEpgForChannelUseCase>()})
        EXPECT_EQ(lifetime, ServiceLocator::Lifetime::LazySingleton);
    Folders::setRoot({});
}

} // namespace
