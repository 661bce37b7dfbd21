#include "app/root_view.h"

#include "app/database_failure.h"
#include "app/frame_qml.h"
#include "core/router/app_router.h"
#include "shared/layouts/back_navigation.h"
#include "shared/widgets/image_loading.h"
#include "shared/widgets/keyboard_focus.h"
#include "shared/widgets/select_keys.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

bool loadRootView(QQmlApplicationEngine& engine, const UnreadableDatabaseException* unreadableDatabase) {
    // Material is the base of the app's theme; the root view sets its colours and font.
    // (Once per process: the style cannot change after Qt Quick Controls were loaded.)
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(styled);
    // The module's qmldir (its QML types and the plugin of its C++ types) lives under this prefix.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registerFrameQmlTypes(engine, unreadableDatabase == nullptr);
    // Pictures share one disk cache across screens and runs.
    ImageNetworkFactory::install(engine);
    // Keyboard and remote navigation for every window and page.
    SelectKeys::install();
    KeyboardFocus::instance().install();
    DatabaseFailure::setCurrent(unreadableDatabase);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/App.qml")));
    if (engine.rootObjects().isEmpty()) return false;
    if (unreadableDatabase) return true; // no routes behind the page
    // Back requests (Escape, mouse back, Alt+Left) work on every page, not only once the shell exists;
    // what no page consumes pops the route.
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
        BackNavigation::instance().install(window);
        BackNavigation::instance().setFallback([] {
            if (auto* router = frameRouter()) router->pop();
        });
    }
    return true;
}
