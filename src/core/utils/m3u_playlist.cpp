/*
 * Keeps a playlist as raw bytes plus an index of where each entry lies, and decodes fields only
 * when a caller asks. The constructor builds the index once, and the const methods then cut spans
 * out of the same bytes. The offsets hold only while those bytes stay unchanged.
 */
#include "core/utils/m3u_playlist.h"

#include "core/utils/string_hash.h"

#include <algorithm>
#include <span>
#include <utility>

// bytes_ is declared before index_, so it is already filled when the index is built from it.
M3uPlaylist::M3uPlaylist(QByteArray utf8, qsizetype chunkSize)
    : bytes_(std::move(utf8)), index_(M3uParser::_index(QByteArrayView(bytes_), chunkSize)) {}

QList<M3uEntry> M3uPlaylist::entries(qsizetype from, qsizetype to) const {
    // With 10 entries, [8, 20) becomes [8, 10), and [12, 15) becomes the empty [10, 10).
    from = qBound<qsizetype>(0, from, size());
    to = qBound(from, to, size());
    return M3uParser::_entriesAt(QByteArrayView(bytes_),
                                 std::span<const M3uParser::Span>(index_.spans.data() + from, size_t(to - from)));
}

QList<M3uEntry> M3uPlaylist::entriesAt(const std::vector<qsizetype>& positions) const {
    std::vector<M3uParser::Span> spans;
    spans.reserve(positions.size());
    // Positions are not clamped here: each must lie in [0, size()).
    for (const qsizetype at : positions) spans.push_back(index_.spans[size_t(at)]);
    return M3uParser::_entriesAt(QByteArrayView(bytes_), spans);
}

QString M3uPlaylist::address(qsizetype entry) const {
    const M3uParser::Span& span = index_.spans[size_t(entry)];
    return M3uParser::_decode(QByteArrayView(bytes_).sliced(span.address, span.addressSize));
}

// Only the addresses that share a hash are decoded: the others keep their hash.
QList<quint32> M3uPlaylist::streamIds() const {
    const qsizetype n = size();
    QList<quint32> ids(n);
    // Most addresses are ASCII: their code units are their bytes, hashed from one reused buffer.
    QString units;
    for (qsizetype i = 0; i < n; ++i) {
        const M3uParser::Span& span = index_.spans[size_t(i)];
        const QByteArrayView raw = QByteArrayView(bytes_).sliced(span.address, span.addressSize);
        // The hash runs over UTF-16 units, so an address with multi-byte characters must be
        // decoded first.
        if (std::any_of(raw.begin(), raw.end(), [](char c) { return uchar(c) >= 0x80; })) {
            ids[i] = stringHash30(address(i));
            continue;
        }
        units.resize(raw.size());
        std::copy(raw.begin(), raw.end(), units.data());
        ids[i] = stringHash30(units);
    }

    return distinctStreamIds(std::move(ids), [this](qsizetype entry) { return address(entry); });
}
