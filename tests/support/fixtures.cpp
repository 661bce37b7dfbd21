/*
 * Resolves test file names against folders named by environment variables and reads the files
 * whole, recording a gtest failure that lets the test run on when something is missing.
 */
#include "fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace Fixtures {

namespace {

QString under(const char* variable, const QString& relativePath) {
    const QString root = qEnvironmentVariable(variable);
    if (root.isEmpty()) {
        ADD_FAILURE() << variable << " is not set (tests run through ctest set it)";
        return {};
    }
    return QDir(root).filePath(relativePath);
}

QByteArray read(const QString& path) {
    QFile file(path);
    // The empty path comes from an unset variable; opening is skipped, and this second failure
    // follows the one that named the variable.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test file: " << path.toStdString();
        return {};
    }
    return file.readAll();
}

} // namespace

QString fixturePath(const QString& relativePath) { return under("KRV_FIXTURES", relativePath); }
QString testDataPath(const QString& relativePath) { return under("KRV_TESTDATA", relativePath); }
QByteArray fixture(const QString& relativePath) { return read(fixturePath(relativePath)); }
QByteArray testData(const QString& relativePath) { return read(testDataPath(relativePath)); }

} // namespace Fixtures
