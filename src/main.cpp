#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>

#include "app/application_quit.h"
#include "app/configure_dependencies.h"
#include "app/error_reporter.h"
#include "app/ui_registrations.h"
#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/di/startup_sequence.h"
#include "core/errors/exceptions.h"
#include "core/errors/guarded_application.h"
#include "core/services/pip_service.h"
#include "core/state/inactivity_service.h"
#include "core/state/tv_detector.h"
#include "core/theme/theme_manager.h"
#include "platform/log.h"
#include "platform/bundled_fonts.h"
#include "platform/freed_memory.h"
#include "platform/folders.h"
#include "platform/main_window.h"
#include "platform/single_instance.h"
#include "platform/window_layer.h"
#include "shared/widgets/select_keys.h"

#include <clocale>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

void initMediaLibrary() {
    // libmpv refuses to start unless numbers are formatted the C way; the application object has
    // just set the locale from the environment, so this comes after it.
    std::setlocale(LC_NUMERIC, "C");
}

// The window is created by the root view; it is built hidden and gets its options before it is shown.
void prepareMainWindow(QQmlApplicationEngine& engine, SingleInstance& instance) {
    engine.setInitialProperties({{QStringLiteral("visible"), false}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &engine, [&instance](QObject* object, const QUrl&) {
            auto* window = qobject_cast<QQuickWindow*>(object);
            if (!window) return;
            applyMainWindowOptions(*window);
            QObject::connect(&instance, &SingleInstance::raiseRequested, window, [window] { raiseToFront(*window); });
            serviceLocator().get<PipService>()->attach(std::make_shared<QWindowLayer>(window));
            showAndFocus(*window);
        });
}

// A start that found the running copy silent says so, and ends once the user closed the window.
int sayAlreadyOpen(GuardedApplication& app) {
    SelectKeys::install();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/AlreadyOpenWindow.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) showAndFocus(*window);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    freed_memory::limitHeaps();
    GuardedApplication::setOrganizationName("Korvalune");
    GuardedApplication::setApplicationName("Korvalune");
    GuardedApplication::setApplicationVersion(KRV_APP_VERSION);
    // libmpv's render API draws with OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    GuardedApplication app(argc, argv);
    // Before anything reads or writes the data folder: a second copy on it would be a second writer of its
    // database and preferences. It outlives every other local, so the folder is let go only once all is saved.
    SingleInstance instance(Folders::applicationSupport());
    switch (instance.claim()) {
    case SingleInstance::Claim::Own: break;
    case SingleInstance::Claim::RaisedRunning: return 0;
    case SingleInstance::Claim::RunningSilent: return sayAlreadyOpen(app);
    }
    // From here SIGTERM, SIGINT and SIGHUP quit as the quit dialog does.
    const ApplicationQuit applicationQuit(app);
    // Declared between the application and the engine, so it runs once the engine and its window are gone
    // and while the application still exists: see ServiceLocator::reset.
    const auto emptyContainer = qScopeGuard([] { serviceLocator().reset(); });
    BundledFonts::load(BundledFonts::defaultFolder());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    StartupSequence::Steps steps;
    steps.initMediaLibrary = initMediaLibrary;
    steps.configureDependencies = []() -> QCoro::Task<> {
        co_await configureDependencies();
        registerUiControllers(serviceLocator()); // the controllers' rows (interface library)
        // Made now rather than by the first screen: it installs the stored interface language, which texts
        // made in C++ before any screen shows read too.
        serviceLocator().get<ThemeManager>();
    };
    steps.openDatabase = []() -> QCoro::Task<> { co_await serviceLocator().get<AppDatabase>()->open(); };
    steps.startInactivity = [] { serviceLocator().get<InactivityService>()->start(); };
    steps.initTvDetector = [] { return TvDetector::init(); };
    steps.prepareWindow = [&engine, &instance]() -> QCoro::Task<> {
        prepareMainWindow(engine, instance);
        co_return;
    };
    steps.installErrorHooks = [&engine] { ErrorReporter::init(engine); };
    const auto runRootView = [&engine, &app](const UnreadableDatabaseException* unreadableDatabase) {
        if (!ErrorReporter::runGuarded(engine, unreadableDatabase)) {
            klog::line("[MAIN] The root view could not be built");
            app.exit(1);
        }
    };
    steps.runRootView = [runRootView] { runRootView(nullptr); };
    steps.showDatabaseError = [runRootView](const UnreadableDatabaseException& unreadable) {
        runRootView(&unreadable);
    };
    StartupSequence startup(StartupSequence::withHooks(std::move(steps), startupHooks()));

    // Started from inside the event loop so that a failed start can end it.
    QTimer::singleShot(0, &app, [&] {
        [](StartupSequence& sequence, GuardedApplication& application) -> QCoro::Task<> {
            try {
                co_await sequence.run();
            } catch (...) {
                klog::line("[MAIN] Start-up failed: " + errorText(std::current_exception()));
                application.exit(1);
            }
        }(startup, app);
    });
    const int code = app.exec();
    ApplicationQuit::finish(serviceLocator());
    return code;
}
