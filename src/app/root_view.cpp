#include "app/root_view.h"

#include "app/frame_qml.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>

bool loadRootView(QQmlApplicationEngine& engine) {
    // Material is the base of the app's theme; the root view sets its colours and font.
    // (Once per process: the style cannot change after Qt Quick Controls were loaded.)
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(styled);
    // The module's qmldir (its QML types and the plugin of its C++ types) lives under this prefix.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registerFrameQmlTypes(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/App.qml")));
    return !engine.rootObjects().isEmpty();
}
