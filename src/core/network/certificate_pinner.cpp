/*
 * Compares the public keys of a server's certificates with the SHA-256 pins listed for its host.
 * acceptsChain tries the certificates in turn through _validateCertificate, which hashes the piece
 * that _extractSpki cuts out of the DER bytes. The pin table does not change after construction,
 * so one instance can serve many checks.
 */
#include "core/network/certificate_pinner.h"

#include "platform/deployment_config.h"

#include <QCryptographicHash>

CertificatePinner::CertificatePinner() : pins_(DeploymentConfig::current().certificatePins) {}

CertificatePinner::CertificatePinner(QHash<QString, QStringList> pins) : pins_(std::move(pins)) {}

bool CertificatePinner::isPinned(const QString& host) const { return pins_.contains(host); }

bool CertificatePinner::_validateCertificate(const QSslCertificate& certificate, const QString& host, int) const {
    const auto it = pins_.constFind(host);
    if (it == pins_.constEnd() || it->isEmpty()) return false;
    const QByteArray der = certificate.toDer();
    // If the key cannot be cut out, the whole certificate is hashed instead, which does not match
    // the pin of a key.
    const auto spki = _extractSpki(der);
    return it->contains(_computeHash(spki ? *spki : der));
}

// One match anywhere is enough, so a pin on an intermediate outlives a new leaf certificate. A
// pinned host with an empty chain is refused. Hosts are looked up by exact text, so a pin for
// "host" does not cover "a.host".
bool CertificatePinner::acceptsChain(const QList<QSslCertificate>& chain, const QString& host) const {
    const auto it = pins_.constFind(host);
    if (it == pins_.constEnd() || it->isEmpty()) return true;
    for (const auto& certificate : chain) {
        if (_validateCertificate(certificate, host, 0)) return true;
    }
    return false;
}

QString CertificatePinner::_computeHash(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64());
}

namespace {

struct Header {
    qsizetype contentStart;
    qsizetype contentLength;
    qsizetype headerLength;
};

// Reads a DER header at `p` without looking at the tag; none when it runs past the data.
std::optional<Header> readHeader(const QByteArray& data, qsizetype p) {
    if (p < 0 || p + 1 >= data.size()) return std::nullopt;
    const auto first = static_cast<quint8>(data[p + 1]);
    if ((first & 0x80) == 0) return Header{p + 2, first, 2};
    // Long form: the low seven bits count the length bytes. 30 82 01 0A has two, giving length
    // 0x010A = 266 and a header of 4 bytes. A count of 0, the indefinite form, is not allowed in
    // DER.
    const int count = first & 0x7F;
    if (count == 0 || count > 4 || p + 2 + count > data.size()) return std::nullopt;
    qsizetype length = 0;
    for (int i = 0; i < count; ++i) length = (length << 8) | static_cast<quint8>(data[p + 2 + i]);
    return Header{p + 2 + count, length, 2 + count};
}

} // namespace

std::optional<QByteArray> CertificatePinner::_extractSpki(const QByteArray& der) {
    auto certificate = readHeader(der, 0);
    if (!certificate) return std::nullopt;
    auto toBeSigned = readHeader(der, certificate->contentStart);
    if (!toBeSigned) return std::nullopt;
    // Both outer sequences are entered, not skipped: p starts at the first field inside the signed
    // part.
    qsizetype p = toBeSigned->contentStart;
    const auto skip = [&]() -> bool {
        const auto h = readHeader(der, p);
        if (!h) return false;
        p += h->headerLength + h->contentLength;
        return true;
    };
    // The version field, tag 0xA0, is optional. Skipping it only when present keeps the five skips
    // below aligned with their fields.
    if (p < der.size() && static_cast<quint8>(der[p]) == 0xA0 && !skip()) return std::nullopt;
    for (int i = 0; i < 5; ++i) { // serial, signature algorithm, issuer, validity, subject
        if (!skip()) return std::nullopt;
    }
    const auto spki = readHeader(der, p);
    if (!spki) return std::nullopt;
    const qsizetype end = p + spki->headerLength + spki->contentLength;
    // readHeader checks the header bytes, not the content. Without this test mid() would silently
    // return a shortened key.
    if (end > der.size()) return std::nullopt;
    return der.mid(p, end - p);
}
