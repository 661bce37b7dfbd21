#include "core/utils/string_hash.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

quint32 stringHash30(QStringView text) {
    quint32 h = 0;
    for (const QChar c : text) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1u : h;
}

QList<quint32> distinctStreamIds(const QList<QStringView>& addresses) {
    QList<quint32> hashes;
    hashes.reserve(addresses.size());
    for (const QStringView address : addresses) hashes.append(stringHash30(address));
    return distinctStreamIds(std::move(hashes), [&addresses](qsizetype i) { return addresses[i].toString(); });
}

QList<quint32> distinctStreamIds(QList<quint32> hashes, const std::function<QString(qsizetype)>& addressOf) {
    const qsizetype n = hashes.size();
    // (hash, position) in hash order: runs of one hash are the addresses that may collide, and the hashes taken.
    std::vector<std::pair<quint32, qsizetype>> byHash;
    byHash.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) byHash.emplace_back(hashes[i], i);
    std::sort(byHash.begin(), byHash.end());
    const auto isHash = [&byHash](quint32 id) {
        const auto it = std::lower_bound(byHash.begin(), byHash.end(), std::pair<quint32, qsizetype>(id, 0));
        return it != byHash.end() && it->first == id;
    };

    // Each other address of a shared hash, once, with the positions that list it.
    struct Moved {
        quint32 hash;
        QString address;
        std::vector<qsizetype> positions;
    };
    std::vector<Moved> moved;
    for (auto run = byHash.begin(); run != byHash.end();) {
        const auto end = std::find_if(run, byHash.end(), [&run](const auto& e) { return e.first != run->first; });
        if (end - run > 1) {
            std::vector<std::pair<QString, qsizetype>> addresses;
            for (auto it = run; it != end; ++it) addresses.emplace_back(addressOf(it->second), it->second);
            std::sort(addresses.begin(), addresses.end());
            // The smallest address keeps the hash.
            for (auto it = addresses.begin(); it != addresses.end(); ++it) {
                if (it->first == addresses.front().first) continue;
                if (moved.empty() || moved.back().hash != run->first || moved.back().address != it->first)
                    moved.push_back({run->first, it->first, {}});
                moved.back().positions.push_back(it->second);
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
        for (const qsizetype position : m.positions) hashes[position] = id;
    }
    return hashes;
}
