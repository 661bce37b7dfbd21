#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

#include "app/root_view.h"

#include <clocale>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

int main(int argc, char* argv[]) {
    QGuiApplication::setOrganizationName("Korvalune");
    QGuiApplication::setApplicationName("Korvalune");
    QGuiApplication::setApplicationVersion(KRV_APP_VERSION);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");

    QQmlApplicationEngine engine;
    if (!loadRootView(engine)) return 1;
    return app.exec();
}
