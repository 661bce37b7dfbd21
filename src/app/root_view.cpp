#include "app/root_view.h"

#include "app/frame_qml.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>

bool loadRootView(QQmlApplicationEngine& engine) {
    // Material is the base of the app's theme; the root view sets its colours and font.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerFrameQmlTypes(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/App.qml")));
    return !engine.rootObjects().isEmpty();
}
