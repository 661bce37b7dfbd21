#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

// How the demo readers pick from a built-in list: by category, by page and by name, always without the
// categories the caller leaves out. Any entry type with `categoryId` and `name` fits.
namespace demo_lists {

constexpr qint64 kPageSize = 50;

// The entries of a category (all of them for none or an empty id).
template <class T>
QList<T> of(const QList<T>& list, const std::optional<QString>& categoryId, const QSet<QString>& excluded) {
    const bool all = !categoryId || categoryId->isEmpty();
    QList<T> out;
    for (const T& entry : list) {
        if ((all || entry.categoryId == *categoryId) && !excluded.contains(entry.categoryId)) out.append(entry);
    }
    return out;
}

// `offset` skipped (a negative one counts as 0, as in the database's pages), at most 50 taken.
template <class T>
QList<T> page(const QList<T>& list, const std::optional<QString>& categoryId, qint64 offset,
              const QSet<QString>& excluded) {
    const QList<T> all = of(list, categoryId, excluded);
    const qint64 from = std::max<qint64>(offset, 0);
    if (from >= all.size()) return {};
    return all.mid(from, kPageSize);
}

template <class T>
QList<T> search(const QList<T>& list, const QString& query, const QSet<QString>& excluded) {
    const QString folded = query.toLower();
    QList<T> out;
    for (const T& entry : list) {
        if (!excluded.contains(entry.categoryId) && entry.name.toLower().contains(folded)) out.append(entry);
    }
    return out;
}

// The entry of that id, else the first.
template <class T>
T byIdOrFirst(const QList<T>& list, const QString& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& entry) { return entry.id == id; });
    return it != list.end() ? *it : list.first();
}

} // namespace demo_lists
