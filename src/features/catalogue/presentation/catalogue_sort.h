#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

class S;

// The orders of the movie and of the series catalogue grid, in their menu order.
enum class VodSortMode { nameAsc, nameDesc, ratingDesc, yearDesc, yearAsc, recentlyAdded };
enum class SeriesSortMode { nameAsc, nameDesc, ratingDesc, yearDesc, yearAsc, recentlyAdded };

inline constexpr int kSortModeCount = 6;

// The menu label of a mode in the interface language of `s`.
QString label(VodSortMode mode, const S& s);
QString label(SeriesSortMode mode, const S& s);
// "VodSortMode.nameAsc", "SeriesSortMode.recentlyAdded", ...
QString toString(VodSortMode mode);
QString toString(SeriesSortMode mode);

// Sorts a copy of catalogue items (movies or series: `name`, `rating`, `releaseYear`, `id`). Names compare
// lower-cased by character code, not by locale; a missing rating counts as 0; a missing year goes last both
// ways; ids compare as text, so "99" comes before "100" in the newest-first order.
template <class Item, class Mode>
QList<Item> sortedCatalogue(QList<Item> items, Mode mode) {
    const auto year = [](const Item& i, qint64 missing) { return i.releaseYear.value_or(missing); };
    const auto by = [&items](auto less) { std::stable_sort(items.begin(), items.end(), less); };
    switch (mode) {
    case Mode::nameAsc: by([](const Item& a, const Item& b) { return a.name.toLower() < b.name.toLower(); }); break;
    case Mode::nameDesc: by([](const Item& a, const Item& b) { return a.name.toLower() > b.name.toLower(); }); break;
    case Mode::ratingDesc:
        by([](const Item& a, const Item& b) { return a.rating.value_or(0) > b.rating.value_or(0); });
        break;
    case Mode::yearDesc: by([&](const Item& a, const Item& b) { return year(a, 0) > year(b, 0); }); break;
    case Mode::yearAsc: by([&](const Item& a, const Item& b) { return year(a, 9999) < year(b, 9999); }); break;
    case Mode::recentlyAdded: by([](const Item& a, const Item& b) { return a.id > b.id; }); break;
    }
    return items;
}

// The last sort of a screen: asked again with the same mode and items equal one by one (in the same order),
// it answers the kept result without sorting; anything else sorts anew and replaces it. Comparing every item
// (not a count and a first id) is what lets a changed favourite flag reach the grid.
template <class Item, class Mode>
class SortCache {
public:
    const QList<Item>& sorted(const QList<Item>& items, Mode mode) {
        if (mode_ == mode && input_ == items) return sorted_;
        input_ = items;
        mode_ = mode;
        sorted_ = sortedCatalogue(items, mode);
        ++sorts_;
        return sorted_;
    }
    // How many sorts ran (not answered from the cache).
    int sorts() const { return sorts_; }

private:
    std::optional<QList<Item>> input_;
    std::optional<Mode> mode_;
    QList<Item> sorted_;
    int sorts_ = 0;
};
