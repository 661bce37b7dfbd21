#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <optional>

// Public-key pins per host: base64 SHA-256 of the DER SubjectPublicKeyInfo. A pin is only ever an extra
// check on a chain the platform has already verified; it never makes a refused chain acceptable.
class CertificatePinner {
public:
    // The pin table of the deployment (DeploymentConfig::certificatePins).
    CertificatePinner();
    explicit CertificatePinner(QHash<QString, QStringList> pins);

    bool isPinned(const QString& host) const;
    // True when the certificate's key matches a pin of the host; false for a host without pins.
    bool _validateCertificate(const QSslCertificate& certificate, const QString& host, int port) const;
    // True when some certificate of a verified chain matches a pin of the host (or the host has no pins).
    bool acceptsChain(const QList<QSslCertificate>& chain, const QString& host) const;

    static QString _computeHash(const QByteArray& bytes);
    // The SubjectPublicKeyInfo element (tag and length included) of a DER certificate, or none.
    static std::optional<QByteArray> _extractSpki(const QByteArray& der);

private:
    QHash<QString, QStringList> pins_;
};
