#pragma once

#include "app/configure_dependencies.h"
#include "app/error_reporter.h"
#include "app/root_view.h"
#include "core/di/service_locator.h"
#include "core/router/auth_state_source.h"
#include "features/changelog/domain/changelog.h"
#include "features/changelog/domain/changelog_service.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "settled_window.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

// What every gallery run shares: the app's root view in a window the run resizes at will, and the
// warnings (QML or logged) that make a picture fail.
inline QStringList capturedWarnings;

inline void captureMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    fprintf(stderr, "%s\n", qPrintable(message));
    if (!isDrawingFault(type, message)) return;
    capturedWarnings << message + " (" + QString::fromLatin1(context.category ? context.category : "") + ")";
}

// The shown item of that name: pages left behind may still be in the tree, hidden.
inline QQuickItem* findShown(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = findShown(child, name)) return found;
    return nullptr;
}

inline QQuickItem* findShown(QQuickWindow* window, const char* name) {
    return findShown(window->contentItem(), QString::fromLatin1(name));
}

// Runs the event loop for a length of real time: only for a wait whose length is the point (a cache that
// serves the same answer for a while). A picture waits with `settle` instead.
inline void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One run's app: its files under a fresh temporary root, the services wired with a sign-in state the
// run sets by hand (unless the run registers its own), this run's theme, and the onboarding already seen. `beforeConfigure` registers what
// a run puts in place of the app's own before the services are wired. The what's-new notes count as read:
// they open over Home on a timer of their own, over whatever a run pictures by then.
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
        prefs->setString(ChangelogService::kLastSeenVersionKey, Changelog::currentVersion());
    }
    ~GalleryApp() { Folders::setRoot({}); }
    GalleryApp(const GalleryApp&) = delete;
    GalleryApp& operator=(const GalleryApp&) = delete;
};

// Picks a tab of a tab bar that announces `tabChosen(index)`.
inline void chooseTab(QQuickItem* bar, int index) {
    ASSERT_TRUE(bar);
    QMetaObject::invokeMethod(bar, "tabChosen", Q_ARG(int, index));
}

struct GalleryView {
    QQuickWindow* window = nullptr;
    QObject* routed = nullptr;
    // The message handler in place before the run, to put back at its end.
    QtMessageHandler previous = nullptr;
};

inline GalleryView openGallery(QQmlApplicationEngine& engine,
                               const UnreadableDatabaseException* unreadableDatabase = nullptr) {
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

// The window's picture once it is drawn at `expected`: right after a resize a busy machine may still hand back a
// frame of the old size.
inline QImage grabAtSize(QQuickWindow* window, QSize expected) {
    QImage image;
    spinUntil([&] {
        image = window->grabWindow();
        return image.size() == expected;
    });
    return image;
}

// Pictures of one run at one size: each waits for the window to settle, fails on any warning since the
// last picture or on the error page, and lands as <folder>/<prefix><name>.png.
struct GalleryShots {
    GalleryShots(const GalleryView& view, QString folder, QString prefix)
        : view(view), folder(std::move(folder)), prefix(std::move(prefix)) {}

    const GalleryView& view;
    QString folder;
    QString prefix;
    int saved = 0;
    int expected = 0;

    void shoot(const QString& name) {
        ++expected;
        EXPECT_TRUE(settle(view.window)) << name.toStdString() << " never settled";
        EXPECT_TRUE(capturedWarnings.isEmpty())
            << name.toStdString() << ": " << capturedWarnings.join("\n").toStdString();
        EXPECT_FALSE(view.routed->property("showingError").toBool()) << name.toStdString();
        const QImage image = grabAtSize(view.window, view.window->size() * view.window->devicePixelRatio());
        EXPECT_EQ(image.size(), view.window->size() * view.window->devicePixelRatio());
        if (image.save(QStringLiteral("%1/%2%3.png").arg(folder, prefix, name))) ++saved;
        capturedWarnings.clear();
    }
};

// What a reader sees of the texts under `root`: a shown text with words in it but no room to draw them
// (a right-to-left layout that pushed it past its own anchors), and two texts drawn over each other.
// Texts scrolled or clipped out of view are left out; so are texts that share a parent with a text
// they cover (a badge over its own icon) only when `sameParentMayOverlap` allows it.
namespace gallery_text {

inline bool shownThrough(const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (!p->isVisible() || p->opacity() < 0.01) return false;
    return true;
}

// The part of the item that its clipping ancestors and the window let through, in scene coordinates.
inline QRectF visiblePart(const QQuickItem* item, const QRectF& sceneRect) {
    QRectF part = sceneRect & QRectF(QPointF(0, 0), item->window()->size());
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip()) part &= p->mapRectToScene(p->clipRect());
    return part;
}

// Where the glyphs are, from the text's content size and its effective (mirrored) alignment.
inline QRectF paintedRect(const QQuickItem* text) {
    const double cw = text->property("contentWidth").toDouble(), ch = text->property("contentHeight").toDouble();
    const double lp = text->property("leftPadding").toDouble(), rp = text->property("rightPadding").toDouble();
    const double tp = text->property("topPadding").toDouble(), bp = text->property("bottomPadding").toDouble();
    const double w = std::min(cw, std::max(0.0, text->width() - lp - rp));
    const double h = std::min(ch, std::max(0.0, text->height() - tp - bp));
    const int ha = text->property("effectiveHorizontalAlignment").toInt();
    const int va = text->property("verticalAlignment").toInt();
    double x = lp, y = tp;
    if (ha & Qt::AlignRight) x = text->width() - rp - w;
    else if (ha & Qt::AlignHCenter) x = lp + (text->width() - lp - rp - w) / 2;
    if (va & Qt::AlignBottom) y = text->height() - bp - h;
    else if (va & Qt::AlignVCenter) y = tp + (text->height() - tp - bp - h) / 2;
    return text->mapRectToScene(QRectF(x, y, w, h));
}

inline void collectTexts(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item->isVisible() || item->opacity() < 0.01) return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) out << item;
    for (QQuickItem* child : item->childItems()) collectTexts(child, out);
}

inline QString describe(const QQuickItem* text) {
    const QString name = text->objectName().isEmpty() ? QString() : text->objectName() + " ";
    return name + "\"" + text->property("text").toString().left(30) + "\"";
}

inline QStringList faults(const QList<QQuickItem*>& roots) {
    QList<QQuickItem*> texts;
    for (QQuickItem* root : roots)
        if (root && shownThrough(root)) collectTexts(root, texts);
    QStringList out;
    QList<std::pair<QQuickItem*, QRectF>> whole; // texts shown in full, with their glyphs' rectangle
    for (QQuickItem* text : texts) {
        // Where the text starts must be on screen, or it is simply scrolled away.
        const QRectF box =
            text->mapRectToScene(QRectF(0, 0, std::max(1.0, text->width()), std::max(1.0, text->height())));
        if (visiblePart(text, QRectF(box.topLeft(), QSizeF(1, 1))).isEmpty()) continue;
        if (text->width() < 4 || text->height() < 4) {
            out << describe(text) + QStringLiteral(" has no room (%1 x %2)").arg(text->width()).arg(text->height());
            continue;
        }
        const QRectF glyphs = paintedRect(text);
        if (glyphs.isEmpty()) continue;
        if (visiblePart(text, glyphs) == glyphs) whole.append({text, glyphs});
    }
    for (int i = 0; i < whole.size(); ++i) {
        for (int j = i + 1; j < whole.size(); ++j) {
            const auto& [a, ra] = whole[i];
            const auto& [b, rb] = whole[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRectF both = ra & rb;
            // A pixel or two of line spacing is no overlap.
            if (both.width() > 3 && both.height() > 3)
                out << describe(a) + " and " + describe(b) + " are drawn over each other";
        }
    }
    return out;
}

} // namespace gallery_text

// The words of every shown text under `root` (texts of hidden pages and closed popups left out).
inline QSet<QString> shownWords(QQuickItem* root) {
    QList<QQuickItem*> texts;
    gallery_text::collectTexts(root, texts);
    QSet<QString> words;
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}'’-]+"));
    // The what's-new notes are the program's own French texts in every language, not screen texts.
    const auto inNotes = [](QQuickItem* item) {
        for (; item; item = item->parentItem())
            if (item->parent() && item->parent()->objectName() == QLatin1String("changelogDialog")) return true;
        return false;
    };
    for (QQuickItem* text : texts) {
        if (inNotes(text)) continue;
        for (const QString& word : text->property("text").toString().split(separators, Qt::SkipEmptyParts))
            words << word;
    }
    return words;
}
