#pragma once

#include <QByteArray>
#include <QString>

// Reads a test input file. `fixture("tls/x.pem")` reads $KRV_FIXTURES/tls/x.pem (tests/fixtures),
// `testData("tmdb/movie.json")` reads $KRV_TESTDATA/... (shared real data). A missing file fails the
// calling test and gives an empty array.
namespace Fixtures {
QString fixturePath(const QString& relativePath);
QString testDataPath(const QString& relativePath);
QByteArray fixture(const QString& relativePath);
QByteArray testData(const QString& relativePath);
} // namespace Fixtures
