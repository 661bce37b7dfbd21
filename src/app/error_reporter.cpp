/*
 * Turns QML warnings, and exceptions thrown while the root view is built, into tagged log lines.
 * init() has to be connected before a load for that load's warnings to reach the log.
 */
#include "app/error_reporter.h"

#include "app/root_view.h"
#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/short_error_message.h"
#include "platform/log.h"

#include <QQmlApplicationEngine>
#include <QQmlError>

void ErrorReporter::init(QQmlEngine& engine) {
    // The engine keeps printing its own dump to the console; this adds our tagged line.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
        for (const auto& error : errors) reportError(error.toString());
    });
}

bool ErrorReporter::runGuarded(QQmlApplicationEngine& engine, const UnreadableDatabaseException* unreadableDatabase) {
    try {
        return loadRootView(engine, unreadableDatabase);
    } catch (...) {
        // Caught with (...), so types outside std::exception are reported too; current_exception()
        // must be read inside this handler, while the exception is still being handled.
        reportZoneError(std::current_exception(), captureStack());
        return false;
    }
}

void ErrorReporter::reportError(const QString& text, const QString& stack) {
    klog::line(QStringLiteral("[Korvalune ERROR] ") + text);
    if (!stack.trimmed().isEmpty()) klog::line(stackHead(stack));
}

QString ErrorReporter::shortMessage(const QString& errorText) const { return shortErrorMessage(errorText); }
