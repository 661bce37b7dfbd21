#include "app/root_view.h"

#include <QQmlApplicationEngine>

bool loadRootView(QQmlApplicationEngine& engine) {
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/Main.qml")));
    return !engine.rootObjects().isEmpty();
}
