/*
 * Writes a received list in two steps: stage() gathers its rows in a temporary table, then move()
 * brings them into the catalogue table with one statement and stamps the digest. A staging number
 * on each row keeps lists that share the temporary table apart. move() does not delete what it has
 * read; dropStaged() does, by that number. SQLite's temporary tables belong to one connection, so
 * all the steps for a list must use the same one.
 */
#include "core/catalogue/catalogue_write.h"

#include "core/database/database_connection.h"
#include "core/database/search_index.h"

#include <atomic>

namespace catalogue_write {

namespace {

QByteArray stagingName(const char* table) { return QByteArray("temp.incoming_") + table; }

// Table names are pasted into the SQL text, so an unknown one stops here with an exception.
const TableDef& definitionOf(const char* table) {
    for (int t = 0; t < tables::count; ++t)
        if (qstrcmp(tables::definition(t).sqlName, table) == 0) return tables::definition(t);
    throw DatabaseStateException(QStringLiteral("No catalogue table %1").arg(QLatin1String(table)));
}

// The table's columns but its profile, with no constraint: what the list says of each row.
void ensureStaging(DatabaseConnection& c, const char* table) {
    const TableDef& def = definitionOf(table);
    QByteArray sql = "CREATE TEMP TABLE IF NOT EXISTS incoming_" + QByteArray(table) + " (staging INTEGER NOT NULL";
    for (int i = 0; i < def.columnCount; ++i) {
        const ColumnDef& column = def.columns[i];
        if (qstrcmp(column.sqlName, "profile_id") == 0) continue;
        sql += ", \"" + QByteArray(column.sqlName) + "\" " + column.sqlType().toUtf8();
    }
    c.executeRaw(sql + ')');
}

// Columns id and name give "id", "name", each in double quotes.
QByteArray quoted(const QByteArrayList& columns, const QByteArray& prefix = {}) {
    QByteArray out;
    for (const QByteArray& column : columns) {
        if (!out.isEmpty()) out += ", ";
        out += prefix + '"' + column + '"';
    }
    return out;
}

} // namespace

void stage(DatabaseConnection& c, const char* table, Staging& staging, const ColumnMap& row) {
    // The first row fixes the columns for the whole list; a later row lacking one of them stages
    // NULL there. The profile is left out because move() supplies it, and rowid because the
    // temporary table's own rowid must record the order of arrival.
    if (staging.columns.isEmpty()) {
        ensureStaging(c, table);
        for (const ColumnEntry& e : row.entries())
            if (qstrcmp(e.name, "profile_id") != 0 && qstrcmp(e.name, "rowid") != 0)
                staging.columns << QByteArray(e.name);
    }
    SqlArgs args;
    args.reserve(size_t(staging.columns.size()) + 1);
    args.emplace_back(staging.number);
    QByteArray marks = "?";
    for (const QByteArray& column : staging.columns) {
        const SqlValue* value = row.value(column.constData());
        args.push_back(value ? *value : SqlValue());
        marks += ", ?";
    }
    c.execute("INSERT INTO " + stagingName(table) + " (staging, " + quoted(staging.columns) + ") VALUES (" + marks +
                  ')',
              args);
    ++staging.rows;
}

void move(DatabaseConnection& c, const char* table, const Staging& staging, const catalogue_digest::Stamp& stamp) {
    // No columns means no row was staged: neither the catalogue nor its digest is touched.
    if (staging.columns.isEmpty()) return;
    // Checked before anything is written, so a list begun for one profile never goes in after a
    // switch to another.
    catalogue_digest::checkStillActive(c, staging.profile);
    const TableDef& def = definitionOf(table);
    QByteArray sets;
    QByteArray differs;
    for (const QByteArray& column : staging.columns) {
        if (column == "id") continue;
        if (!sets.isEmpty()) {
            sets += ", ";
            differs += " OR ";
        }
        sets += '"' + column + "\" = excluded.\"" + column + '"';
        // IS NOT compares NULL as a value, where <> would give NULL and miss a change from or to
        // it. Rows with no difference are not rewritten.
        differs += '"' + column + "\" IS NOT excluded.\"" + column + '"';
    }
    // On a conflict only the staged columns are updated, so others keep their stored values. The
    // SELECT's WHERE also keeps SQLite from reading ON CONFLICT as a join's ON.
    search_index::bulkWrite(c, table, staging.rows, [&] {
        // In the list's order, so a repeated id ends as its last record.
        c.execute("INSERT INTO " + QByteArray(table) + " (" + quoted(staging.columns) + ", profile_id) SELECT " +
                      quoted(staging.columns) + ", ? FROM " + stagingName(table) +
                      " WHERE staging = ? ORDER BY rowid ON CONFLICT(id, profile_id) DO " +
                      (sets.isEmpty() ? QByteArray("NOTHING") : "UPDATE SET " + sets + " WHERE " + differs),
                  {staging.profile, staging.number}, tableBit(def.ordinal));
    });
    // Comes after the rows, so an insert that throws leaves no digest claiming they were stored.
    catalogue_digest::afterWrite(c, table, staging.rows, stamp);
}

// Numbers start at 1 and are unique within the process, even across threads. Starting over at the
// next launch is harmless, since temporary tables do not outlive their connection.
qint64 nextStaging() {
    static std::atomic<qint64> stagings{0};
    return ++stagings;
}

void dropStaged(DatabaseConnection& c, const char* table, qint64 staging) {
    // The list may be dropped before any row was staged on this connection, and the DELETE would
    // fail without the table.
    ensureStaging(c, table);
    c.execute("DELETE FROM " + stagingName(table) + " WHERE staging = ?", {staging});
}

} // namespace catalogue_write
