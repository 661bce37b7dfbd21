#include "core/database/search_index.h"

#include "core/database/database_connection.h"
#include "platform/log.h"

namespace {

struct Index {
    const char* table;
    const char* fts;
    // Channels: the index is made from krv_fold(name) and keeps no text (contentless: a row leaves it by the
    // 'delete' command given the same folded name, so a change to krv_fold must change kLean below to have
    // the index made again); the others read their table's names.
    bool folded;
};

// No column sizes either: nothing ranks by them, and they cost one more row per entry. An index made
// before (without this mark) is made again at the next opening.
constexpr char kLean[] = "columnsize = 0";

constexpr Index kIndexes[] = {
    {"channels", "fts_channels", true},
    {"vod_items", "fts_vod_items", false},
    {"series_items", "fts_series_items", false},
};

const Index* indexOf(const char* table) {
    for (const Index& index : kIndexes)
        if (qstrcmp(index.table, table) == 0) return &index;
    return nullptr;
}

QByteArray name(const Index& index, const char* suffix) { return QByteArray(index.fts) + suffix; }

bool complete(DatabaseConnection& c, const Index& index) {
    const auto rows = c.select("SELECT count(*) AS n FROM sqlite_master WHERE name IN (?, ?, ?, ?) AND "
                               "(name <> ? OR instr(sql, ?) > 0)",
                               {QString::fromLatin1(index.fts), QString::fromLatin1(name(index, "_ai")),
                                QString::fromLatin1(name(index, "_ad")), QString::fromLatin1(name(index, "_au")),
                                QString::fromLatin1(index.fts), QString::fromLatin1(kLean)});
    return !rows.empty() && rows.front().readInt("n") == 4;
}

// FTS5 writes what it indexed to a new segment every megabyte and, by default, merges segments as they pile
// up, so a whole table filled at once is written again and again by merges. Built with no merging but the
// forced one (16 segments of a level), the index is made in about two thirds of the time and answers as
// fast; merging is then switched back on for the writes that follow, which continue it a little at a time.
// The rows go in rowid order: FTS5 also writes a segment out whenever a rowid comes below the last one, and
// the planner would read rowid and name from the smaller name index, in name order (its 'rebuild' command
// does), which makes a segment of nearly every row and the build five times as long.
void fill(DatabaseConnection& c, const QByteArray& fts, const QByteArray& source) {
    c.executeRaw("INSERT INTO " + fts + " (" + fts + ", rank) VALUES ('automerge', 0)");
    c.executeRaw("INSERT INTO " + fts + " (rowid, name) " + source + " ORDER BY rowid");
    c.executeRaw("INSERT INTO " + fts + " (" + fts + ", rank) VALUES ('automerge', 4)");
}

void build(DatabaseConnection& c, const Index& index) {
    const QByteArray fts = index.fts;
    const QByteArray table = index.table;
    for (const char* suffix : {"_ai", "_ad", "_au"}) c.executeRaw("DROP TRIGGER IF EXISTS " + name(index, suffix));
    c.executeRaw("DROP TABLE IF EXISTS " + fts);
    if (index.folded) {
        c.executeRaw("CREATE VIRTUAL TABLE " + fts + " USING fts5(name, content = '', " + kLean +
                     ", tokenize = 'trigram case_sensitive 1')");
        const QByteArray forget =
            "INSERT INTO " + fts + " (" + fts + ", rowid, name) VALUES ('delete', old.rowid, krv_fold(old.name));";
        c.executeRaw("CREATE TRIGGER " + name(index, "_ai") + " AFTER INSERT ON " + table + " BEGIN INSERT INTO " +
                     fts + " (rowid, name) VALUES (new.rowid, krv_fold(new.name)); END");
        c.executeRaw("CREATE TRIGGER " + name(index, "_ad") + " AFTER DELETE ON " + table + " BEGIN " + forget +
                     " END");
        c.executeRaw("CREATE TRIGGER " + name(index, "_au") + " AFTER UPDATE OF name ON " + table +
                     " WHEN old.name IS NOT new.name BEGIN " + forget + " INSERT INTO " + fts +
                     " (rowid, name) VALUES (new.rowid, krv_fold(new.name)); END");
        fill(c, fts, "SELECT rowid, krv_fold(name) FROM " + table);
        return;
    }
    c.executeRaw("CREATE VIRTUAL TABLE " + fts + " USING fts5(name, content = '" + table +
                 "', content_rowid = 'rowid', " + kLean + ", tokenize = 'trigram')");
    c.executeRaw("CREATE TRIGGER " + name(index, "_ai") + " AFTER INSERT ON " + table + " BEGIN INSERT INTO " + fts +
                 " (rowid, name) VALUES (new.rowid, new.name); END");
    c.executeRaw("CREATE TRIGGER " + name(index, "_ad") + " AFTER DELETE ON " + table + " BEGIN INSERT INTO " + fts +
                 " (" + fts + ", rowid, name) VALUES ('delete', old.rowid, old.name); END");
    c.executeRaw("CREATE TRIGGER " + name(index, "_au") + " AFTER UPDATE OF name ON " + table +
                 " WHEN old.name IS NOT new.name BEGIN INSERT INTO " + fts + " (" + fts +
                 ", rowid, name) VALUES ('delete', old.rowid, old.name); INSERT INTO " + fts +
                 " (rowid, name) VALUES (new.rowid, new.name); END");
    // The index was made empty above, so its rows given in order are what 'rebuild' would read.
    fill(c, fts, "SELECT rowid, name FROM " + table);
}

} // namespace

namespace search_index {

void ensure(DatabaseConnection& c) {
    for (const Index& index : kIndexes) {
        try {
            if (complete(c, index)) continue;
            c.transaction([&] { build(c, index); });
        } catch (const std::exception& e) {
            klog::line(QStringLiteral("[DB] search index of %1 not built, names are scanned: %2")
                           .arg(QLatin1String(index.table), QString::fromUtf8(e.what())));
        }
    }
}

bool available(DatabaseConnection& c, const char* table) {
    const Index* index = indexOf(table);
    if (!index) return false;
    const auto rows = c.select("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND name = ?",
                               {QString::fromLatin1(index->fts)});
    return !rows.empty() && rows.front().readInt("n") == 1;
}

std::optional<QString> phrase(const QString& query, bool like) {
    if (like && (query.contains(QLatin1Char('%')) || query.contains(QLatin1Char('_')))) return std::nullopt;
    if (query.toUcs4().size() < 3) return std::nullopt;
    QString quoted = query;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// Below this the per-row index writes cost less than a pass over the whole table.
constexpr qsizetype kBulkRows = 2000;
// Rows new to a table (a profile's first load, beside other profiles' rows) are made again with the table faster
// than written into it, row by row, through its indexes and its name index, as long as it holds fewer than this
// many rows for each of them: 200,000 channels of a second profile beside another's 200,000 took 25-27 s of CPU
// that way, and 8-9 s with every index set aside and made again over the 400,000 rows. Rows that mostly replace
// stored ones of their profile are not: an upsert that changes nothing writes nothing, a rebuild writes it all.
constexpr qsizetype kBulkRatio = 4;

qint64 count(DatabaseConnection& c, const QByteArray& sql) {
    const auto rows = c.select(sql);
    return rows.empty() ? 0 : rows.front().readInt("n");
}

// A batch that brings many rows to a table holding few, or to a profile holding few beside a table of not many
// more.
bool isBulk(DatabaseConnection& c, const char* table, qsizetype incoming) {
    if (incoming < kBulkRows) return false;
    const QByteArray from = QByteArray(" FROM ") + table;
    if (count(c, "SELECT count(*) AS n" + from) >= incoming * kBulkRatio) return false;
    return count(c, "SELECT count(*) AS n" + from + " WHERE profile_id = krv_profile()") < incoming / 2;
}

} // namespace

// Rows inserted in random order into four indexes cost a page search and a page shift each; one CREATE INDEX
// sorts them once. The search index is set aside only when it was built here: one missing or incomplete (not
// built at the opening, or set aside by a bulk write that did not end) is left to the next opening.
SetAside setAside(DatabaseConnection& c, const char* table, qsizetype incoming) {
    if (!isBulk(c, table, incoming)) return {};
    return setAsideNow(c, table);
}

SetAside setAsideNow(DatabaseConnection& c, const char* table) {
    SetAside aside;
    QStringList names;
    for (const auto& row : c.select("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                    "AND sql IS NOT NULL ORDER BY name",
                                    {QString::fromLatin1(table)})) {
        names << row.readString("name");
        aside.indexes << row.readString("sql").toUtf8();
    }
    for (const QString& index : names) c.executeRaw("DROP INDEX \"" + index.toUtf8() + '"');
    const Index* index = indexOf(table);
    if (!index || !complete(c, *index)) return aside;
    c.transaction([&] {
        for (const char* suffix : {"_ai", "_ad", "_au"}) c.executeRaw("DROP TRIGGER IF EXISTS " + name(*index, suffix));
        c.executeRaw("DROP TABLE IF EXISTS " + QByteArray(index->fts));
    });
    aside.search = true;
    return aside;
}

qint64 deleteProfileRows(DatabaseConnection& c, const char* table, qint64 profile, quint32 writes) {
    const QByteArray from = QByteArray(" FROM \"") + table + '"';
    const auto mine = c.select("SELECT count(*) AS n" + from + " WHERE profile_id = ?", {profile});
    const qint64 rows = mine.empty() ? 0 : mine.front().readInt("n");
    if (rows == 0) return 0;
    const qint64 others = count(c, "SELECT count(*) AS n" + from) - rows;
    // Making the indexes again reads what stays; deleting row by row writes them for every row that goes.
    if (rows < kBulkRows || others >= rows * kBulkRatio) {
        c.execute("DELETE" + from + " WHERE profile_id = ?", {profile}, writes);
        return rows;
    }
    c.transaction([&] {
        const SetAside aside = setAsideNow(c, table);
        // Without a condition (nor a trigger, set aside with the search index) SQLite frees the table's pages whole.
        if (others == 0) c.execute("DELETE" + from, {}, writes);
        else c.execute("DELETE" + from + " WHERE profile_id = ?", {profile}, writes);
        restore(c, table, aside);
    });
    return rows;
}

void restore(DatabaseConnection& c, const char* table, const SetAside& aside) {
    for (const QByteArray& statement : aside.indexes) c.executeRaw(statement);
    if (aside.search) rebuild(c, table);
}

std::vector<std::function<void(DatabaseConnection&)>> restoreSteps(const char* table, const SetAside& aside) {
    std::vector<std::function<void(DatabaseConnection&)>> steps;
    for (const QByteArray& statement : aside.indexes)
        steps.push_back([statement](DatabaseConnection& c) { c.executeRaw(statement); });
    if (aside.search) steps.push_back([table](DatabaseConnection& c) { rebuild(c, table); });
    return steps;
}

void rebuild(DatabaseConnection& c, const char* table) {
    if (const Index* index = indexOf(table)) c.transaction([&] { build(c, *index); });
}

void bulkWrite(DatabaseConnection& c, const char* table, qsizetype incoming, const std::function<void()>& write) {
    c.transaction([&] {
        const SetAside aside = setAside(c, table, incoming);
        write();
        restore(c, table, aside);
    });
}

QByteArray candidates(const char* table) {
    const Index* index = indexOf(table);
    if (!index) return "1";
    return QByteArray("rowid IN (SELECT rowid FROM ") + index->fts + " WHERE " + index->fts + " MATCH ?)";
}

} // namespace search_index
