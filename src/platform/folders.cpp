/*
 * Resolves the app's folders and creates them on request, so callers need not do so. The override
 * string is looked at first: when set, the folders have fixed names under it; when empty, Qt's
 * standard locations are used. It is consulted anew at each call, so a change affects later calls
 * and not paths already handed out.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// The environment variable is read once, at the first call. setRoot() writes to the same string
// and so replaces what the variable gave.
QString& rootOverride() {
    static QString value = qEnvironmentVariable("KORVALUNE_DATA_ROOT");
    return value;
}

QString ensure(const QString& path, bool privateMode = false) {
    QDir().mkpath(path);
    if (privateMode) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

QString standardOrRoot(QStandardPaths::StandardLocation location, const QString& sub) {
    // With the root /tmp/k, cache() gives /tmp/k/Cache; without a root, sub plays no part.
    if (!rootOverride().isEmpty()) return ensure(QDir(rootOverride()).filePath(sub));
    return ensure(QStandardPaths::writableLocation(location));
}

} // namespace

namespace Folders {

QString documents() {
    if (!rootOverride().isEmpty()) return ensure(QDir(rootOverride()).filePath("Documents"));
    return ensure(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("Korvalune"));
}

QString applicationSupport() {
    if (!rootOverride().isEmpty()) return ensure(QDir(rootOverride()).filePath("AppData"));
    return ensure(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Korvalune"));
}

QString temporary() {
    if (!rootOverride().isEmpty()) return ensure(QDir(rootOverride()).filePath("Temp"));
    return ensure(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath("korvalune"));
}

QString cache() { return standardOrRoot(QStandardPaths::CacheLocation, "Cache"); }

QString privateShare() { return ensure(QDir(applicationSupport()).filePath("shared"), true); }

void setRoot(const QString& path) { rootOverride() = path; }

QString root() { return rootOverride(); }

} // namespace Folders
