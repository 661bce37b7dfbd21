#include "core/database/unfinished_load.h"

#include "core/database/database_connection.h"
#include "core/database/tables.h"
#include "platform/log.h"

#include <exception>

#include <sqlite3.h>

namespace {

// The tables a load is written into in place, with the bit their watchers know them by.
struct Loaded {
    const char* table;
    int ordinal;
};
constexpr Loaded kLoaded[] = {{"channels", tables::channels}};

const Loaded* loadedOf(const QString& table) {
    for (const Loaded& loaded : kLoaded)
        if (table == QLatin1String(loaded.table)) return &loaded;
    return nullptr;
}

bool exists(DatabaseConnection& c) {
    return !c.select("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'unfinished_loads'").empty();
}

bool marked(DatabaseConnection& c, const QString& table, qint64 profile) {
    return exists(c) &&
           !c.select("SELECT 1 FROM unfinished_loads WHERE kind = ? AND profile_id = ?", {table, profile}).empty();
}

void drop(DatabaseConnection& c, const Loaded& loaded, qint64 profile) {
    const QByteArray table = loaded.table;
    const bool others = !c.select("SELECT 1 FROM " + table + " WHERE profile_id <> ? LIMIT 1", {profile}).empty();
    // Without a condition SQLite frees the table's pages whole instead of rewriting each one a row at a time, and
    // with secure delete "fast" (the system's SQLite overwrites every freed page by default) it does not write
    // them over either: a few pages to write, where a full disk has room for little. What goes is a catalogue
    // (names and addresses without credentials), nothing a later reader of the file must not find.
    const auto mode = c.select("PRAGMA secure_delete");
    const qint64 secureDelete = mode.empty() ? 0 : mode.front().readInt("secure_delete");
    c.executeRaw("PRAGMA secure_delete = FAST");
    try {
        if (others) c.execute("DELETE FROM " + table + " WHERE profile_id = ?", {profile}, tableBit(loaded.ordinal));
        else c.execute("DELETE FROM " + table, {}, tableBit(loaded.ordinal));
    } catch (...) {
        c.executeRaw("PRAGMA secure_delete = " + QByteArray::number(secureDelete));
        throw;
    }
    c.executeRaw("PRAGMA secure_delete = " + QByteArray::number(secureDelete));
    c.execute("DELETE FROM unfinished_loads WHERE kind = ? AND profile_id = ?",
              {QString::fromLatin1(loaded.table), profile});
}

// What the file still holds of a load it could not take back is kept from the screens until it goes; they are
// told their channels changed.
void withhold(DatabaseConnection& c, const Loaded& loaded, qint64 profile) {
    c.catalogueView().withhold(loaded.table, profile);
    c.noteChanged(tableBit(loaded.ordinal));
}

} // namespace

namespace unfinished_load {

void begin(DatabaseConnection& c, const char* table, qint64 profile) {
    c.executeRaw("CREATE TABLE IF NOT EXISTS unfinished_loads (kind TEXT NOT NULL, profile_id INTEGER NOT NULL, "
                 "PRIMARY KEY (kind, profile_id))");
    c.execute("INSERT OR IGNORE INTO unfinished_loads (kind, profile_id) VALUES (?, ?)",
              {QString::fromLatin1(table), profile});
}

void end(DatabaseConnection& c, const char* table, qint64 profile) {
    if (!exists(c)) return;
    c.execute("DELETE FROM unfinished_loads WHERE kind = ? AND profile_id = ?", {QString::fromLatin1(table), profile});
}

bool takeBack(DatabaseConnection& c, const char* table, qint64 profile) {
    const Loaded* loaded = loadedOf(QString::fromLatin1(table));
    if (!loaded) return false;
    // Once this commits the profile's rows are a list of the provider's again (or a load under way, shown as it
    // comes), whether there was a mark or not: the profile may even be a new one under a deleted one's number.
    c.afterCommit([view = &c.catalogueView(), loaded, profile] { view->show(loaded->table, profile); });
    if (!marked(c, QString::fromLatin1(table), profile)) return false;
    drop(c, *loaded, profile);
    return true;
}

void takeBackOrWithhold(DatabaseConnection& c, const char* table, qint64 profile) {
    try {
        c.transaction([&] { takeBack(c, table, profile); });
    } catch (...) {
        if (const Loaded* loaded = loadedOf(QString::fromLatin1(table))) withhold(c, *loaded, profile);
        throw;
    }
}

bool takeBackAll(DatabaseConnection& c) {
    if (!exists(c)) return true;
    bool roomy = true;
    for (const SqlRow& row : c.select("SELECT kind, profile_id FROM unfinished_loads")) {
        const QString table = row.readString("kind");
        const qint64 profile = row.readInt("profile_id");
        try {
            c.transaction([&] {
                if (const Loaded* loaded = loadedOf(table)) drop(c, *loaded, profile);
                else c.execute("DELETE FROM unfinished_loads WHERE kind = ? AND profile_id = ?", {table, profile});
            });
            klog::line(QStringLiteral("[DB] an unfinished first load of %1 was taken back").arg(table));
        } catch (const std::exception& e) {
            klog::line(QStringLiteral("[DB] an unfinished first load of %1 is still stored: %2")
                           .arg(table, QString::fromUtf8(e.what())));
            if (const Loaded* loaded = loadedOf(table)) withhold(c, *loaded, profile);
            const auto* sqlite = dynamic_cast<const SqliteException*>(&e);
            if (sqlite && (sqlite->code() & 0xff) == SQLITE_FULL) roomy = false;
        }
    }
    return roomy;
}

} // namespace unfinished_load
