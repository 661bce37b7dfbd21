#include "core/utils/string_hash.h"

#include <QHash>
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
    QList<quint32> ids;
    ids.reserve(addresses.size());
    // The address that keeps each hash: the smallest one that has it.
    QHash<quint32, QStringView> keeper;
    keeper.reserve(addresses.size());
    for (const QStringView address : addresses) {
        const quint32 h = stringHash30(address);
        ids.append(h);
        auto it = keeper.find(h);
        if (it == keeper.end()) keeper.insert(h, address);
        else if (address < *it) *it = address;
    }
    std::vector<std::pair<quint32, QStringView>> moved; // (hash, address) of the others, each once
    for (qsizetype i = 0; i < addresses.size(); ++i)
        if (keeper.value(ids[i]) != addresses[i]) moved.emplace_back(ids[i], addresses[i]);
    if (moved.empty()) return ids;
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    QSet<quint32> taken;
    taken.reserve(keeper.size() + qsizetype(moved.size()));
    for (auto it = keeper.cbegin(); it != keeper.cend(); ++it) taken.insert(it.key());
    QHash<QStringView, quint32> movedTo;
    for (const auto& [h, address] : moved) {
        quint32 id = h;
        do {
            id = (id + 1) & 0x3FFFFFFFu;
            if (id == 0) id = 1;
        } while (taken.contains(id));
        taken.insert(id);
        movedTo.insert(address, id);
    }
    for (qsizetype i = 0; i < addresses.size(); ++i)
        if (const auto it = movedTo.constFind(addresses[i]); it != movedTo.cend()) ids[i] = *it;
    return ids;
}
