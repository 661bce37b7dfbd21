/*
 * Loads small QML scenes in a real engine and checks both sides of an error: what the user sees in
 * the overlay and what reaches the log. Each scene is built from text by one helper, and the log
 * is captured while the test runs. Where engine errors are expected, the reporter is attached to
 * the engine before the scene is created, because errors can arise during creation.
 */
#include "app/error_reporter.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The module is linked in as a static plugin, and without this line the engine would not find its
// types when a scene imports it.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml) {
    engine.addImportPath("qrc:/qt/qml"); // where the module's QML files live (not a default path in Qt 6.4)
    QQmlComponent component(&engine);
    // No file exists at this address. It serves as the base for relative addresses and as the file
    // name in the engine's messages.
    component.setData(qml, QUrl("qrc:/test/View.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

QString shownMessage(QObject* root) {
    auto* text = root->findChild<QObject*>("errorOverlayMessage");
    return text ? text->property("text").toString() : QString("<none>");
}
} // namespace

TEST(ErrorReporter, EngineErrorsGoThroughTheHandler) {
    QQmlEngine engine;
    ErrorReporter::init(engine);
    LogCapture log;
    auto object = create(engine, R"(
        import QtQuick
        Item { Component.onCompleted: undefinedFunction() })");
    // Lets pending events run before the log is examined, so an error delivered late is counted
    // too.
    drainEvents();
    EXPECT_EQ(log.count("[Korvalune ERROR] "), 1);
    EXPECT_TRUE(log.lines().filter("undefinedFunction").size() == 1);
}

TEST(ErrorReporter, StackIsLoggedAsItsFirstTenLines) {
    LogCapture log;
    QStringList stack;
    for (int i = 0; i < 40; ++i) stack << QString("at f%1").arg(i);
    ErrorReporter::reportError("TypeError: x", stack.join('\n'));
    // The stack is a single log entry with line breaks inside it. The forty frames therefore add
    // one entry, cut to "at f0" through "at f9".
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines().at(0), "[Korvalune ERROR] TypeError: x");
    EXPECT_EQ(log.lines().at(1), stack.mid(0, 10).join('\n'));
}

TEST(ErrorOverlay, ShowsOnlyTheShortMessage) {
    QQmlEngine engine;
    auto overlay = create(engine, R"(
        import QtQuick
        import Korvalune
        ErrorOverlay { width: 800; height: 600; errorText: "TypeError: a: b"; stackText: "at x" })");
    ASSERT_TRUE(overlay);
    // Only the text up to the first colon is dropped, so the second colon stays, and the stack is
    // not part of the message.
    EXPECT_EQ(shownMessage(overlay.get()), "a: b");
}

TEST(GuardedLoader, AFailedScreenShowsTheErrorViewAndIsReported) {
    QTemporaryDir dir;
    QFile broken(dir.filePath("Broken.qml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("import QtQuick\nItem { NoSuchType {} }\n");
    // Closed before the loader reads it, so that the buffered text is on disk.
    broken.close();

    QQmlEngine engine;
    ErrorReporter::init(engine);
    LogCapture log;
    // The outer scene is valid; the unknown type is in the file the loader opens. The scene itself
    // can thus be created while the screen inside it fails.
    auto root = create(engine, QString(R"(
        import QtQuick
        import Korvalune
        Item {
            width: 800; height: 600
            property alias loader: loader
            GuardedLoader { id: loader; anchors.fill: parent; source: "%1" }
            Text { objectName: "sibling"; text: "still here" }
        })")
                                   .arg(QUrl::fromLocalFile(broken.fileName()).toString())
                                   .toUtf8());
    ASSERT_TRUE(root);
    drainEvents();
    auto* loader = root->property("loader").value<QObject*>();
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->property("errorText").toString().contains("NoSuchType"));
    EXPECT_TRUE(shownMessage(loader).contains("NoSuchType"));
    // At least one report is asked for, as a single failure may be logged more than once.
    EXPECT_GE(log.count("[Korvalune ERROR] "), 1);
    // The failure stays inside the loader: the item next to it still exists.
    EXPECT_TRUE(root->findChild<QObject*>("sibling"));
}
