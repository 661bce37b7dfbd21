#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/theme/app_colors.h"
#include "core/theme/theme_manager.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "shared/widgets/keyboard_focus.h"
#include "support/run_task.h"

#include <QDir>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QQuickItem* findVisual(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = findVisual(child, name)) return found;
    return nullptr;
}

// Colour distance, channel by channel.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A button, a chip and a card with the keyboard focus, in the theme of this run: the frame around the
// button and the chip (in the colour that stands out on this theme) and the card's own focus look
// are drawn where they belong.
TEST(FocusGallery, FocusedControlsInEachTheme) {
    GalleryApp app;
    // The run walks the onboarding from its first page.
    app.prefs->setBool("onboarding_seen", false);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    window->resize(1280, 800);
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto page = [&] { return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>()); };
    const QString folder = QStringLiteral("%1/%2/focus").arg(app.outDir, app.theme);
    QDir().mkpath(folder);
    GalleryShots shots{view, folder, QStringLiteral("focus-")};

    // The keyboard is in use (any key but a modifier) and the control got the focus from it.
    const auto focusByKeyboard = [&](QQuickItem* item) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &key);
        item->forceActiveFocus(Qt::TabFocusReason);
    };
    const QRgb ring = AppColors::focusRing(AppColors::palette(serviceLocator().get<ThemeManager>()->themeMode()),
                                           serviceLocator().get<ThemeManager>()->accentColor())
                          .rgb();
    // The pixel at `at` comes within 40 of `colour` in a picture of the window, within a limit only a fault
    // reaches (the frame is drawn where its control is, which the page may still be laying out).
    const auto drawnIn = [&](const std::function<QPoint()>& at, QRgb colour) {
        QRgb seen = 0;
        QPoint where;
        const bool drawn = spinUntil(
            [&] {
                where = at();
                seen = window->grabWindow().pixel(where);
                return distance(seen, colour) <= 40;
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(drawn) << QColor(seen).name().toStdString() << " at " << where.x() << "," << where.y();
    };
    // The frame's line left of the control, halfway down.
    const auto frameShows = [&](QQuickItem* control) {
        EXPECT_EQ(KeyboardFocus::instance().frameItem(), control);
        drawnIn(
            [] {
                const QRectF r = KeyboardFocus::instance().frameRect();
                return QPoint(qRound(r.left() - 3 - 1.25), qRound(r.center().y()));
            },
            ring);
    };

    router->go("/onboarding");
    ASSERT_TRUE(spinUntil([&] { return page() && page()->objectName() == "onboardingScreen"; }));
    // The splash left behind goes now, as the app's event loop would have it (it would navigate later).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(spinUntil([&] { return page()->opacity() >= 1; })); // the page fades in, a frame at a time
    auto* next = findVisual(page(), "onboardingNext");
    ASSERT_TRUE(next);
    focusByKeyboard(next);
    shots.shoot("button");
    frameShows(next);

    app.auth->setState(AuthStatus::unauthenticated);
    router->go("/login");
    ASSERT_TRUE(spinUntil([&] { return page() && page()->objectName() == "loginScreen"; }));
    // A new user's page: the guide's cards come once the page knows the guide is due.
    ASSERT_TRUE(spinUntil([&] {
        auto* g = findVisual(page(), "guideXtream");
        return g && g->isVisible();
    }));
    ASSERT_TRUE(settle(window));
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (chip = findVisual(page(), "presetA")) != nullptr; }));
    focusByKeyboard(chip);
    shots.shoot("chip");
    frameShows(chip);

    auto* card = findVisual(page(), "guideXtream");
    ASSERT_TRUE(card);
    focusByKeyboard(card);
    shots.shoot("card");
    EXPECT_EQ(KeyboardFocus::instance().frameItem(), nullptr) << "the card draws its own focus look";
    drawnIn([card] { return card->mapToScene(QPointF(1, card->height() / 2)).toPoint(); }, 0xFF4A9EFF);

    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
