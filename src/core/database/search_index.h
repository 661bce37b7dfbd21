#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DatabaseConnection;

// Trigram indexes over the names of channels, movies and series, which narrow a name search to the rows
// holding every three-character piece of the query. They only give candidates: each search keeps its own
// match (the channels' folded containment, the movies' and series' LIKE) on the rows they give, so the
// results are exactly those of the plain scan. Queries under three characters, and LIKE texts holding a
// wildcard, scan as before.
//
// The movie and series indexes read the names from their tables; the channel index holds the names
// lower-cased by krv_fold, the form the channel search compares, so no folding difference can hide a row.
// Triggers keep the three in step with every write; an upsert that leaves a name as it was costs nothing.
namespace search_index {

// Creates what is missing (index or trigger) and fills it from the table; a failure is logged and the
// searches go on scanning. Run at every opening, after the tables exist.
void ensure(DatabaseConnection& c);

// Whether the index of `table` ("channels", "vod_items", "series_items") is in place.
bool available(DatabaseConnection& c, const char* table);

// The MATCH expression for a (folded, for channels) query: the query as one quoted phrase, or none when it
// is too short for a trigram. `like`: the text goes into a LIKE, so a "%" or "_" in it rules the index out.
std::optional<QString> phrase(const QString& query, bool like);

// Bulk writes. Index triggers cost one index write per row; a batch that adds many rows to a table
// holding few costs far less with the index set aside and rebuilt from the table once after it.
//
// What a bulk write set aside: the table's B-tree index statements (its key's own index stays) and whether
// its search index's triggers and table were dropped (searches then scan the names, with the same results).
struct SetAside {
    QList<QByteArray> indexes;
    bool search = false;
};
// When a batch of `incoming` rows into `table` is such a bulk write, drops both and says what it dropped
// (one count of the table's rows); else nothing.
SetAside setAside(DatabaseConnection& c, const char* table, qsizetype incoming);
// Drops both whatever the rows, and says what it dropped.
SetAside setAsideNow(DatabaseConnection& c, const char* table);
// Makes again what setAside dropped, the same indexes from their statements (in the caller's transaction).
void restore(DatabaseConnection& c, const char* table, const SetAside& aside);
// The same, one index a step: a write of many chunks runs each step as a job of its own, so another write
// waits for one index, not for all of them.
std::vector<std::function<void(DatabaseConnection&)>> restoreSteps(const char* table, const SetAside& aside);
// Builds the index of `table` again from the table, triggers included (in the caller's transaction).
void rebuild(DatabaseConnection& c, const char* table);
// Runs `write`, a batch of `incoming` rows into `table`, in one transaction; a bulk write sets the table's
// B-tree indexes and its search index aside for it and makes them again in the same transaction, so the
// indexes at the commit are the ones the row-by-row writes would have made, and a reader sees either.
void bulkWrite(DatabaseConnection& c, const char* table, qsizetype incoming, const std::function<void()>& write);

// Deletes a provider profile's rows of `table` (in the caller's transaction) and gives their number. Most of a
// table's rows go faster with its B-tree indexes and search index set aside and made again over what stays: a
// row-by-row delete writes every index once per row; a table left with no other profile's rows is emptied whole.
qint64 deleteProfileRows(DatabaseConnection& c, const char* table, qint64 profile, quint32 writes);

// The candidate filter to put in a WHERE clause of `table`; its one placeholder takes phrase()'s text.
QByteArray candidates(const char* table);

} // namespace search_index
