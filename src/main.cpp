#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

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
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/app/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return app.exec();
}
