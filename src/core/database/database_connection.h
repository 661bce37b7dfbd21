#pragma once

#include "core/database/catalogue_view.h"
#include "core/database/database_exception.h"
#include "core/database/sql_value.h"
#include "core/database/table_definition.h"
#include "core/database/table_info.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

// A SQLite connection of the process, used only on the worker thread that owns it. The writer opens the
// file, sets its journal to WAL and brings its schema to the current version; every write goes through it.
// A reader opens the same file read-only once the writer has, and serves the reads on a thread of its own,
// so a read never waits behind a long write (see docs/ARCHITECTURE.md). Prepared statements are cached by
// their SQL text. Writes name the tables they touch; the worker reports those tables once their change has
// committed.
class DatabaseConnection {
public:
    enum class InsertMode { Plain, OrIgnore, Upsert };
    enum class Role { Writer, Reader };

    explicit DatabaseConnection(std::function<QString()> pathProvider, Role role = Role::Writer);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Opens the file and brings its schema to the current version the first time; an open that failed
    // rethrows the same error for every later call.
    void ensureOpen();
    QString path() const { return path_; }
    Role role() const { return role_; }
    // The provider profile whose catalogue this connection reads and writes (`krv_profile()` in SQL): the
    // active one, 0 when none. The writer and the reader share one view, whose profile the writer sets from
    // `profiles.is_active` when it opens and after each committed write to `profiles`.
    void shareCatalogueView(std::shared_ptr<CatalogueView> view) { view_ = std::move(view); }
    CatalogueView& catalogueView() { return *view_; }
    qint64 catalogueProfile() const { return view_->profile(); }
    // Writer only: reads the active profile back into the shared value.
    void readCatalogueProfile();
    // Whether the file's journal is the write-ahead log and readers may run beside a write (not in a run that
    // keeps the file to itself for want of room; see open()).
    bool walMode() const { return wal_; }
    bool isOpen() const { return db_ != nullptr; }
    // Writer only: the opening found no room on the disk for some of its own work (taking back an unfinished
    // load, making a missing index), left to a later opening; the file was opened all the same.
    bool openedShortOfRoom() const { return shortOfRoom_; }
    void noteShortOfRoom() { shortOfRoom_ = true; }

    // A statement with bound values; returns the number of rows it changed. `writes` names the tables
    // it changes (0 for a statement that must notify nothing).
    qint64 execute(const QByteArray& sql, const SqlArgs& args = {}, TableSet writes = 0);
    // A fixed SQL text (possibly several statements) run unchanged, uncached, with no change notice.
    void executeRaw(const QByteArray& sql);
    std::vector<SqlRow> select(const QByteArray& sql, const SqlArgs& args = {});
    // Steps through a select's rows without making values, for reads of many rows that only compare: `row`
    // gets each row's columns as UTF-8 bytes (a null column as a null view), valid during the call only.
    void scan(const QByteArray& sql, const SqlArgs& args,
              const std::function<void(std::span<const QByteArrayView>)>& row);
    qint64 lastInsertRowId() const;
    // Calls `seen` with the text of every statement the connection starts, each run of a trigger among them
    // (as "-- TRIGGER name"); an empty function stops it. For counting what a write really runs.
    void observeStatements(std::function<void(QByteArrayView)> seen);

    template <class Row>
    QList<Row> selectRows(const QByteArray& sql, const SqlArgs& args = {}) {
        QList<Row> out;
        const auto rows = select(sql, args);
        out.reserve(qsizetype(rows.size()));
        for (const auto& r : rows) out.append(Row::map(r));
        return out;
    }
    // The one matching row, or nothing; more than one row is an error.
    template <class Row>
    std::optional<Row> selectSingleOrNull(const QByteArray& sql, const SqlArgs& args = {}) {
        const auto rows = select(sql, args);
        if (rows.size() > 1)
            throw DatabaseStateException(QStringLiteral("Too many elements: the query matched more than one row"));
        if (rows.empty()) return std::nullopt;
        return Row::map(rows.front());
    }

    // Insert of a row value or partial row (checked first with isInserting); returns the new row id.
    // Upsert overwrites, on a primary-key conflict, exactly the columns the value holds.
    template <class V>
    qint64 insert(const V& value, InsertMode mode = InsertMode::Plain) {
        const ColumnMap columns = value.toColumns();
        if (!integrity::check(V::table(), columns, true).isEmpty())
            integrity::ensure(V::table(), columns, true, value.toString());
        return insertColumns(V::table(), columns, mode);
    }
    // Update of the rows matching `where` (a fixed SQL condition with ? placeholders bound to `args`),
    // writing only the columns the value holds; no column: no statement and 0.
    template <class V>
    qint64 update(const V& value, const char* where, const SqlArgs& args = {}) {
        const ColumnMap columns = value.toColumns();
        if (!integrity::check(V::table(), columns, false).isEmpty())
            integrity::ensure(V::table(), columns, false, value.toString());
        return updateColumns(V::table(), columns, where, args);
    }
    qint64 deleteWhere(const TableDef& table, const char* where, const SqlArgs& args = {});

    // Runs `fn` in one transaction (or inside the one already open): committed as a whole, rolled back
    // and rethrown when it throws. Change notices of its writes come after the outermost commit.
    template <class F>
    auto transaction(F&& fn) -> decltype(fn()) {
        using R = decltype(fn());
        begin();
        if constexpr (std::is_void_v<R>) {
            try {
                fn();
            } catch (...) {
                end(false);
                throw;
            }
            end(true);
        } else {
            std::optional<R> result;
            try {
                result.emplace(fn());
            } catch (...) {
                end(false);
                throw;
            }
            end(true);
            return std::move(*result);
        }
    }
    bool inTransaction() const { return depth_ > 0; }
    // Runs `done` once the outermost transaction commits (at once outside one); a rollback drops it. For what
    // the process keeps beside the file and must follow only what the file really holds.
    void afterCommit(std::function<void()> done);
    // Reports `tables` as changed with the next committed changes, for a change of what they show that wrote
    // nothing (rows withheld from the screens).
    void noteChanged(TableSet tables) { noteWrites(tables); }

    // Tables changed by committed writes since the last call.
    TableSet takeCommittedChanges();
    int cachedStatementCount() const { return int(statements_.size()); }
    // How long a statement waits for another program's lock on the file before it fails as busy.
    static constexpr std::chrono::milliseconds kLockWait{5000};
    // From any thread, at the end of the run: a statement waiting for such a lock gives up now, and later
    // ones do not wait.
    void stopWaitingForLocks() { stopWaiting_.store(true, std::memory_order_release); }

    // The SQL texts of the cached statements (what the connection has run).
    QList<QByteArray> cachedStatements() const { return statements_.keys(); }

    int userVersion();
    void setUserVersion(int version);

private:
    sqlite3_stmt* prepare(const QByteArray& sql);
    void bindAll(sqlite3_stmt* stmt, const SqlArgs& args);
    qint64 insertColumns(const TableDef& table, const ColumnMap& columns, InsertMode mode);
    qint64 updateColumns(const TableDef& table, const ColumnMap& columns, const char* where, const SqlArgs& args);
    qint64 runPrepared(sqlite3_stmt* stmt, const QByteArray& sql, TableSet writes);
    void noteWrites(TableSet writes);
    void begin();
    void end(bool commit);
    [[noreturn]] void fail(int code, const QByteArray& sql);
    void open();
    void openHandle();
    // False when the file is fine but the disk has no room for the log's shared index.
    bool probe();
    void checkPages();
    void chooseJournal();
    void checkRoom();
    static bool fileIsUnusable(int code);
    static int waitForLock(void* connection, int attempts);

    std::function<QString()> pathProvider_;
    Role role_;
    bool wal_ = false;
    bool shortOfRoom_ = false;
    bool exclusive_ = false;
    QString path_;
    sqlite3* db_ = nullptr;
    std::exception_ptr failure_;
    QHash<QByteArray, sqlite3_stmt*> statements_;
    struct CachedInsert {
        QByteArray sql;
        sqlite3_stmt* stmt;
    };
    QHash<quint64, CachedInsert> inserts_; // (table, mode, columns) -> statement
    int depth_ = 0;
    bool rollbackOnly_ = false;
    TableSet pending_ = 0;   // written inside the open transaction
    TableSet committed_ = 0; // committed, not yet reported
    std::shared_ptr<CatalogueView> view_ = std::make_shared<CatalogueView>();
    std::vector<std::function<void()>> afterCommit_;
    std::function<void(QByteArrayView)> observer_;
    std::atomic<bool> stopWaiting_{false};
};
