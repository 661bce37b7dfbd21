#pragma once

// What the database's area classes share: the bound forms of id lists, the exclusion of categories, watched
// reads over the executor and the pages by name. Only the sources under core/database include it.

#include "core/database/query_stream.h"
#include "core/database/search_index.h"
#include "core/database/tables.h"

#include <QSet>
#include <QStringList>

#include <optional>

class PageKeys;

namespace query_support {

using C = DatabaseConnection;

constexpr TableSet bit(int ordinal) { return tableBit(ordinal); }

// "?, ?, ?" for an IN list, with the values appended to `args`.
template <class T>
QByteArray placeholders(const QList<T>& values, SqlArgs& args) {
    QByteArray marks;
    for (const T& v : values) {
        if (!marks.isEmpty()) marks += ", ";
        marks += '?';
        args.emplace_back(v);
    }
    return marks;
}

// The excluded ids as one bound JSON list, however many there are (a user may hide thousands of
// categories, more than a statement's placeholders allow).
QString idList(const QSet<QString>& ids);
QString idList(const QStringList& ids);

// The rows of the active profile's catalogue (see DatabaseConnection::catalogueProfile).
inline constexpr char kMine[] = "profile_id = krv_profile()";
// ... without the categories of a bound JSON list.
inline constexpr char kOutside[] = "profile_id = krv_profile() AND category_id NOT IN (SELECT value FROM json_each(?))";
// The active profile's channels as the screens may show them: none while what stands for them is what a failed
// first load could not take back (see CatalogueView).
inline constexpr char kShownChannels[] = "profile_id = krv_shown_profile('channels')";
inline constexpr char kShownChannelsOutside[] =
    "profile_id = krv_shown_profile('channels') AND category_id NOT IN (SELECT value FROM json_each(?))";

// A read of a catalogue table runs again when the active profile changes: it then shows another catalogue.
constexpr TableSet withProfile(TableSet tables) {
    constexpr TableSet catalogue = tableBit(tables::channels) | tableBit(tables::vodItems) |
                                   tableBit(tables::seriesItems) | tableBit(tables::epgPrograms);
    return (tables & catalogue) ? tables | tableBit(tables::profiles) : tables;
}

template <class Row>
QueryStream<QList<Row>> watchRows(DatabaseExecutor& executor, TableSet tables, QByteArray sql, SqlArgs args = {}) {
    return QueryStream<QList<Row>>(
        &executor, withProfile(tables),
        [sql = std::move(sql), args = std::move(args)](DatabaseConnection& c) { return c.selectRows<Row>(sql, args); });
}

// Upserts every row, the table's indexes set aside and built again when the rows are many (search_index).
template <class Companion>
void upsertAll(C& c, const char* table, const QList<Companion>& rows) {
    search_index::bulkWrite(c, table, rows.size(), [&] {
        for (const auto& row : rows) c.insert(row, C::InsertMode::Upsert);
    });
}

// The page at `offset` by name (then id) of one category or of all, without the rows of the excluded
// categories (`ids`, a JSON list; empty: none). The page that follows one already read starts after that
// page's last key; any other is counted out by offset through the same index.
template <class Row>
QList<Row> pageByName(C& c, const DatabaseExecutor& executor, PageKeys& keys, int table,
                      const std::optional<QString>& categoryId, qint64 offset, const QString& ids);

} // namespace query_support
