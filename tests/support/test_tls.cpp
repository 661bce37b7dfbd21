/*
 * Makes certificates and computes key pins by running the openssl command line tool. makeMaterial
 * creates a CA, then a leaf key with its signing request, then signs that request with the CA,
 * passing files between the steps in one temporary folder. material keeps one such set for the
 * whole process. Failures travel up as an empty optional or an empty string, and material also
 * reports its own to the running test.
 */
#include "test_tls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace TestTls {

std::optional<QByteArray> runOpenssl(const QStringList& arguments, const QString& workingDirectory,
                                     const QByteArray& input) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return std::nullopt;
    if (!input.isEmpty()) process.write(input);
    // Closing the channel signals end of input; without it, a command that reads standard input
    // would wait until the 30-second limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Temporary folders live until the process ends: servers may still read the material late in a test.
QString newDirectory() {
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->isValid() ? dirs.back()->path() : QString();
}

} // namespace

std::optional<TestTlsMaterial> makeMaterial(const QStringList& hosts, bool withVersionElement) {
    const QString dir = newDirectory();
    if (dir.isEmpty()) return std::nullopt;
    // -nodes leaves the keys unencrypted, as they are loaded below without a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    if (!runOpenssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "3", "-subj",
                                    "/CN=Korvalune Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign"},
                    dir)) {
        return std::nullopt;
    }
    if (!runOpenssl(QStringList{"req", "-new"} + ec +
                        QStringList{"-keyout", "leaf.key", "-out", "leaf.csr", "-subj", "/CN=" + hosts.value(0)},
                    dir)) {
        return std::nullopt;
    }
    QStringList sign = {"x509",   "-req",        "-in",  "leaf.csr", "-CA",      "ca.pem", "-CAkey",
                        "ca.key", "-set_serial", "4242", "-out",     "leaf.pem", "-days",  "3"};
    if (withVersionElement) {
        QStringList names;
        for (const auto& h : hosts) {
            const bool ip = !h.isEmpty() && h.front().isDigit();
            names << (ip ? "IP:" : "DNS:") + h;
        }
        QFile ext(dir + "/leaf.ext");
        if (!ext.open(QIODevice::WriteOnly)) return std::nullopt;
        ext.write(("subjectAltName=" + names.join(',') +
                   "\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
                      .toUtf8());
        // Flushes the text to disk before openssl reads it.
        ext.close();
        sign << "-extfile"
             << "leaf.ext";
    }
    if (!runOpenssl(sign, dir)) return std::nullopt;

    TestTlsMaterial m;
    m.directory = dir;
    m.caCertificate = QSslCertificate(readFile(dir + "/ca.pem"), QSsl::Pem);
    m.caKey = QSslKey(readFile(dir + "/ca.key"), QSsl::Ec, QSsl::Pem);
    m.leafCertificate = QSslCertificate(readFile(dir + "/leaf.pem"), QSsl::Pem);
    m.leafKey = QSslKey(readFile(dir + "/leaf.key"), QSsl::Ec, QSsl::Pem);
    // readFile returns empty bytes for a file it cannot open, which shows up here as a null
    // certificate or key.
    if (m.caCertificate.isNull() || m.leafCertificate.isNull() || m.leafKey.isNull()) return std::nullopt;
    return m;
}

const TestTlsMaterial& material() {
    // Initialised on the first call only, and a failure is kept too: later calls do not try
    // openssl again, but each adds its own test failure.
    static const std::optional<TestTlsMaterial> shared = makeMaterial();
    if (!shared) {
        ADD_FAILURE() << "could not make the test TLS material (is the openssl command installed?)";
        static const TestTlsMaterial empty;
        return empty;
    }
    return *shared;
}

QString opensslSpkiPin(const QSslCertificate& certificate) {
    // The certificate becomes a PEM public key, then DER, then a 32-byte digest, each fed to the
    // next command through standard input. The result has 44 characters, or none when a step
    // fails.
    const auto publicKey = runOpenssl({"x509", "-noout", "-pubkey"}, {}, certificate.toPem());
    if (!publicKey) return {};
    const auto der = runOpenssl({"pkey", "-pubin", "-outform", "DER"}, {}, *publicKey);
    if (!der) return {};
    const auto digest = runOpenssl({"dgst", "-sha256", "-binary"}, {}, *der);
    if (!digest) return {};
    return QString::fromLatin1(digest->toBase64());
}

} // namespace TestTls
