#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlApplicationEngine;
class QQmlEngine;
class UnreadableDatabaseException;

// The program's error hooks. init() routes every error that the QML engine reports (failed loads,
// binding and script errors) to the error handler, which logs "[Korvalune ERROR] " and the first
// 10 lines of the stack when there is one. runGuarded() hands the root view to the engine; errors
// escaping later asynchronous work are caught by the guarded zone (GuardedApplication, launchGuarded).
// In QML it is the singleton that GuardedLoader and ErrorOverlay use.
class ErrorReporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static void init(QQmlEngine& engine);
    // False when the root view could not be built (already reported). `unreadableDatabase`: see loadRootView.
    static bool runGuarded(QQmlApplicationEngine& engine,
                           const UnreadableDatabaseException* unreadableDatabase = nullptr);

    // The error handler: logs the error's text and the head of its stack.
    static void reportError(const QString& text, const QString& stack = {});

    Q_INVOKABLE void report(const QString& text, const QString& stack = {}) const { reportError(text, stack); }
    // The short message the error view shows.
    Q_INVOKABLE QString shortMessage(const QString& errorText) const;
};
