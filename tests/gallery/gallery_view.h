#pragma once

#include "app/configure_dependencies.h"
#include "app/error_reporter.h"
#include "app/root_view.h"
#include "core/di/service_locator.h"
#include "core/router/auth_state_source.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// What every gallery run shares: the app's root view in a window the run resizes at will, and the
// warnings (QML or logged) that make a picture fail.
inline QStringList capturedWarnings;

inline void captureMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    capturedWarnings << message + " (" + QString::fromLatin1(context.category ? context.category : "") + ")";
}

// Lets animations and loaders run for a while of real time before a picture is taken.
inline void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One run's app: its files under a fresh temporary root, the services wired with a sign-in state the
// run sets by hand (unless the run registers its own), this run's theme, and the onboarding already seen. `beforeConfigure` registers what
// a run puts in place of the app's own before the services are wired.
struct GalleryApp {
    const QString theme = qEnvironmentVariable("KRV_GALLERY_THEME", "dark");
    const QString outDir = qEnvironmentVariable("KRV_GALLERY_DIR", QDir::temp().filePath("gallery"));
    QTemporaryDir root;
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<PreferencesStore> prefs;

    explicit GalleryApp(const std::function<void()>& beforeConfigure = {}) {
        EXPECT_TRUE(root.isValid());
        Folders::setRoot(root.path());
        serviceLocator().reset();
        if (beforeConfigure) beforeConfigure();
        if (!serviceLocator().isRegistered<AuthStateSource>())
            serviceLocator().registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        runTask(configureDependencies());
        prefs = serviceLocator().get<PreferencesStore>();
        prefs->setString("theme_mode", theme);
        prefs->setBool("onboarding_seen", true);
    }
    ~GalleryApp() { Folders::setRoot({}); }
    GalleryApp(const GalleryApp&) = delete;
    GalleryApp& operator=(const GalleryApp&) = delete;
};

struct GalleryView {
    QQuickWindow* window = nullptr;
    QObject* routed = nullptr;
    // The message handler in place before the run, to put back at its end.
    QtMessageHandler previous = nullptr;
};

inline GalleryView openGallery(QQmlApplicationEngine& engine, const UnreadableDatabaseException* unreadableDatabase = nullptr) {
    GalleryView view;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    ErrorReporter::init(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        for (const auto& e : errors) capturedWarnings << e.toString();
    });
    view.previous = qInstallMessageHandler(captureMessages);
    if (!loadRootView(engine, unreadableDatabase)) return view;
    view.window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!view.window) return view;
    // The runs size the window below the app's minimum.
    view.window->setMinimumSize(QSize(1, 1));
    view.routed = view.window->findChild<QObject*>("routedPage");
    return view;
}

// Pictures of one run at one size: each lets the window settle, fails on any warning since the last
// picture or on the error page, and lands as <folder>/<prefix><name>.png.
struct GalleryShots {
    const GalleryView& view;
    QString folder;
    QString prefix;
    int settleMs = 250;
    int saved = 0;
    int expected = 0;

    void shoot(const QString& name) {
        ++expected;
        pump(settleMs);
        EXPECT_TRUE(capturedWarnings.isEmpty()) << name.toStdString() << ": " << capturedWarnings.join("\n").toStdString();
        EXPECT_FALSE(view.routed->property("showingError").toBool()) << name.toStdString();
        const QImage image = view.window->grabWindow();
        EXPECT_EQ(image.size(), view.window->size() * view.window->devicePixelRatio());
        if (image.save(QStringLiteral("%1/%2%3.png").arg(folder, prefix, name))) ++saved;
        capturedWarnings.clear();
    }
};
