#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <optional>

// TLS material made for the test run: a CA and a leaf certificate for 127.0.0.1 / localhost signed by it.
struct TestTlsMaterial {
    QSslCertificate caCertificate;
    QSslKey caKey;
    QSslCertificate leafCertificate;
    QSslKey leafKey;
    QString directory; // PEM files: ca.pem, ca.key, leaf.pem, leaf.key
};

namespace TestTls {
// Made once per process with the openssl command line (EC P-256 keys); fails the calling test when
// openssl is missing. `material()` is the shared set; `makeMaterial()` makes a fresh, unrelated set
// (another CA), e.g. to present a certificate the client must refuse.
const TestTlsMaterial& material();
std::optional<TestTlsMaterial> makeMaterial(const QStringList& hosts = {"127.0.0.1", "localhost"},
                                            bool withVersionElement = true);
// Runs openssl with `arguments` (no shell) in `workingDirectory`; returns stdout, or none on failure.
std::optional<QByteArray> runOpenssl(const QStringList& arguments, const QString& workingDirectory = {},
                                     const QByteArray& input = {});
// The standard pin of a certificate as openssl computes it: base64(sha256(DER SubjectPublicKeyInfo)).
QString opensslSpkiPin(const QSslCertificate& certificate);
} // namespace TestTls
