#include "core/utils/m3u_playlist.h"

#include "core/utils/string_hash.h"

#include <QSet>

#include <algorithm>
#include <span>
#include <utility>

M3uPlaylist::M3uPlaylist(QByteArray utf8, qsizetype chunkSize)
    : bytes_(std::move(utf8)), index_(M3uParser::_index(QByteArrayView(bytes_), chunkSize)) {}

QList<M3uEntry> M3uPlaylist::entries(qsizetype from, qsizetype to) const {
    from = qBound<qsizetype>(0, from, size());
    to = qBound(from, to, size());
    return M3uParser::_entriesAt(QByteArrayView(bytes_),
                                 std::span<const M3uParser::Span>(index_.spans.data() + from, size_t(to - from)));
}

QList<M3uEntry> M3uPlaylist::entriesAt(const std::vector<qsizetype>& positions) const {
    std::vector<M3uParser::Span> spans;
    spans.reserve(positions.size());
    for (const qsizetype at : positions) spans.push_back(index_.spans[size_t(at)]);
    return M3uParser::_entriesAt(QByteArrayView(bytes_), spans);
}

QString M3uPlaylist::address(qsizetype entry) const {
    const M3uParser::Span& span = index_.spans[size_t(entry)];
    return M3uParser::_decode(QByteArrayView(bytes_).sliced(span.address, span.addressSize));
}

// The rule of distinctStreamIds, with only the addresses that share a hash decoded: the others keep their hash.
QList<quint32> M3uPlaylist::streamIds() const {
    const qsizetype n = size();
    QList<quint32> ids(n);
    // Most addresses are ASCII: their code units are their bytes, hashed from one reused buffer.
    QString units;
    for (qsizetype i = 0; i < n; ++i) {
        const M3uParser::Span& span = index_.spans[size_t(i)];
        const QByteArrayView raw = QByteArrayView(bytes_).sliced(span.address, span.addressSize);
        if (std::any_of(raw.begin(), raw.end(), [](char c) { return uchar(c) >= 0x80; })) {
            ids[i] = stringHash30(address(i));
            continue;
        }
        units.resize(raw.size());
        std::copy(raw.begin(), raw.end(), units.data());
        ids[i] = stringHash30(units);
    }

    // (hash, entry) in hash order: runs of one hash are the addresses that may collide, and the hashes taken.
    std::vector<std::pair<quint32, qsizetype>> byHash;
    byHash.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) byHash.emplace_back(ids[i], i);
    std::sort(byHash.begin(), byHash.end());
    const auto isHash = [&byHash](quint32 id) {
        const auto it = std::lower_bound(byHash.begin(), byHash.end(), std::pair<quint32, qsizetype>(id, 0));
        return it != byHash.end() && it->first == id;
    };

    // Each other address of a shared hash, once, beside the entries that list it.
    struct Moved {
        quint32 hash;
        QString address;
        std::vector<qsizetype> entries;
    };
    std::vector<Moved> moved;
    for (auto run = byHash.begin(); run != byHash.end();) {
        const auto end = std::find_if(run, byHash.end(), [&run](const auto& e) { return e.first != run->first; });
        if (end - run > 1) {
            std::vector<std::pair<QString, qsizetype>> addresses;
            for (auto it = run; it != end; ++it) addresses.emplace_back(address(it->second), it->second);
            std::sort(addresses.begin(), addresses.end());
            // The smallest address keeps the hash.
            for (auto it = addresses.begin(); it != addresses.end(); ++it) {
                if (it->first == addresses.front().first) continue;
                if (moved.empty() || moved.back().hash != run->first || moved.back().address != it->first)
                    moved.push_back({run->first, it->first, {}});
                moved.back().entries.push_back(it->second);
            }
        }
        run = end;
    }
    // In order of (hash, address), each takes the next id that is no address's hash and not taken yet.
    QSet<quint32> taken;
    for (const Moved& m : moved) {
        quint32 id = m.hash;
        do {
            id = (id + 1) & 0x3FFFFFFFu;
            if (id == 0) id = 1;
        } while (isHash(id) || taken.contains(id));
        taken.insert(id);
        for (const qsizetype entry : m.entries) ids[entry] = id;
    }
    return ids;
}
