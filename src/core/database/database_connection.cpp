#include "core/database/database_connection.h"

#include "core/database/schema.h"
#include "core/database/sql_functions.h"
#include "platform/log.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

DatabaseConnection::DatabaseConnection(std::function<QString()> pathProvider, Role role)
    : pathProvider_(std::move(pathProvider)), role_(role) {}

DatabaseConnection::~DatabaseConnection() {
    for (auto* stmt : std::as_const(statements_)) sqlite3_finalize(stmt);
    if (db_) sqlite3_close_v2(db_);
}

void DatabaseConnection::ensureOpen() {
    if (failure_) std::rethrow_exception(failure_);
    if (db_) return;
    try {
        open();
        if (role_ == Role::Writer) {
            chooseJournal();
            schema::openAndMigrate(*this);
            readCatalogueProfile();
            if (!shortOfRoom_) checkRoom();
        }
        committed_ = 0; // the opening work notifies nothing
    } catch (...) {
        failure_ = std::current_exception();
        for (auto* stmt : std::as_const(statements_)) sqlite3_finalize(stmt);
        statements_.clear();
        inserts_.clear();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        depth_ = 0;
        afterCommit_.clear();
        wal_ = false;
        throw;
    }
}

void DatabaseConnection::readCatalogueProfile() {
    const auto rows =
        select("SELECT IFNULL((SELECT id FROM profiles WHERE is_active = 1 ORDER BY id LIMIT 1), 0) AS p");
    view_->setProfile(rows.empty() ? 0 : rows.front().readInt("p"));
}

void DatabaseConnection::open() {
    path_ = pathProvider_();
    const bool writer = role_ == Role::Writer;
    if (writer) QDir().mkpath(QFileInfo(path_).absolutePath());
    openHandle();
    if (!writer) {
        wal_ = true;
        return;
    }
    if (probe()) return;
    // A full disk has no room for the first pages of the log's shared index, which every connection to a file
    // in WAL mode maps first: the file would read as unusable although nothing is wrong with it. This run then
    // keeps the file to itself (exclusive locking keeps that index in memory), every read on this connection,
    // and the opening's own writes are refused as on any full disk.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    openHandle();
    executeRaw("PRAGMA locking_mode = EXCLUSIVE");
    exclusive_ = true;
    noteShortOfRoom();
    klog::line(QStringLiteral("[DB] The disk is full: the file is opened for this program alone until it restarts"));
    if (!probe()) throw SqliteException(SQLITE_FULL, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)), path_);
}

// A disk with no byte free still opens and reads the file, and the opening may have had nothing to write (a load
// that failed took its rows back itself): the first write refused would be the user's own, a sign-in or a load.
// The file's first page written back as it is tells it now, for one page in the log.
void DatabaseConnection::checkRoom() {
    try {
        executeRaw("PRAGMA user_version = " + QByteArray::number(userVersion()));
    } catch (const SqliteException& e) {
        if ((e.code() & 0xff) != SQLITE_FULL) {
            klog::line(QStringLiteral("[DB] The disk's room is not known: ") + QString::fromUtf8(e.what()));
            return;
        }
        noteShortOfRoom();
        klog::line(QStringLiteral("[DB] The disk is full: the file is open, and every write is refused until there is "
                                  "room"));
    }
}

void DatabaseConnection::openHandle() {
    sqlite3* handle = nullptr;
    const int flags = (role_ == Role::Writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (handle) sqlite3_close_v2(handle);
        if (fileIsUnusable(rc)) throw UnreadableDatabaseException(rc, message, path_);
        throw SqliteException(rc, message, QStringLiteral("opening the database file"));
    }
    sqlite3_extended_result_codes(handle, 0);
    registerSqlFunctions(handle, view_.get());
    db_ = handle;
    // A reader meets the writer only while the log is checkpointed or its index rebuilt: brief. The writer
    // meets another program's connection the same way, above all the last one to close, which checkpoints
    // the log and deletes it under an exclusive lock: an opening at that moment waits instead of failing.
    sqlite3_busy_handler(db_, &DatabaseConnection::waitForLock, this);
}

// SQLite's own pace (short sleeps first, for a lock about to go), up to kLockWait in all; no wait at all
// once the run is ending, so a statement there fails while its caller can still say what it lost.
int DatabaseConnection::waitForLock(void* connection, int attempts) {
    static constexpr std::array<int, 12> kDelays{1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr std::array<int, 12> kWaited{0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    const auto* self = static_cast<const DatabaseConnection*>(connection);
    if (self->stopWaiting_.load(std::memory_order_acquire)) return 0;
    const size_t last = kDelays.size() - 1;
    const size_t step = std::min(size_t(attempts), last);
    const int delay = kDelays[step];
    const qint64 waited = attempts <= int(last) ? kWaited[step] : kWaited[last] + qint64(attempts - int(last)) * delay;
    const qint64 left = kLockWait.count() - waited;
    if (left <= 0) return 0;
    sqlite3_sleep(int(std::min<qint64>(delay, left)));
    return 1;
}

// WAL: a commit appends to the log instead of rewriting pages through a rollback journal, readers keep
// the last committed state while a write runs, and a crash at any point leaves either the old or the
// new transaction (the log's frames are checksummed; a torn tail is ignored at the next open).
// synchronous=NORMAL syncs the log at checkpoints, not at every commit: a power cut may lose the last
// commits but never tears one, and a crash of the program loses nothing committed. A file system without
// shared memory refuses WAL; the file then keeps its rollback journal and every read stays on the writer.
void DatabaseConnection::chooseJournal() {
    try {
        const auto rows = select("PRAGMA journal_mode = WAL");
        wal_ = !exclusive_ && !rows.empty() &&
               rows.front().readString("journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    } catch (const SqliteException& e) { // another program holds the file: keep its journal for this run
        klog::line(QStringLiteral("[DB] journal left as it is: ") + QString::fromUtf8(e.what()));
        wal_ = false;
    }
    executeRaw(wal_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    // A catalogue write leaves a log as large as the pages it changed: cut it back after each checkpoint.
    executeRaw("PRAGMA journal_size_limit = 16777216");
    // The writer's page cache: 8 MiB, four times SQLite's default. A catalogue write touches each page of a
    // chunk once and the file's pages stay in the system's cache between two writes, so a larger cache only
    // held tens of megabytes of a 200,000-row catalogue's pages for good without making its writes faster
    // (a first load and a refresh over stored rows cost the same CPU with 64 MiB); what it does keep is the
    // index pages a chunk's upserts touch again, and the index rebuild's sorting room.
    executeRaw("PRAGMA cache_size = -8192");
    executeRaw("PRAGMA temp_store = MEMORY");
}

bool DatabaseConnection::fileIsUnusable(int code) {
    switch (code) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR: return true;
    default: // busy or locked by another program, out of memory or disk: the file itself may be fine
        return false;
    }
}

// Reading the schema reads the file's header and first pages: a file that is no database, or one cut
// short, fails here, before the schema work writes anything. SQLite opens a file it may not write
// read-only without a word; every write would fail later.
bool DatabaseConnection::probe() {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error);
    if (error) sqlite3_free(error);
    if (rc == SQLITE_IOERR && sqlite3_extended_errcode(db_) == SQLITE_IOERR_SHMSIZE) return false;
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        if (fileIsUnusable(rc)) throw UnreadableDatabaseException(rc, message, path_);
        fail(rc, "SELECT count(*) FROM sqlite_master");
    }
    checkPages();
    if (sqlite3_db_readonly(db_, "main") == 1)
        throw UnreadableDatabaseException(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), path_);
    return true;
}

// A file damaged inside (pages overwritten by another program or a failing disk) still opens and answers
// its first reads; every write into it would build on the damage. The page check finds it before the
// journal choice or the schema work writes anything.
void DatabaseConnection::checkPages() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    QString verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        }
    }
    const QString message = rc == SQLITE_OK ? verdict : QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        if (fileIsUnusable(rc)) throw UnreadableDatabaseException(rc, message, path_);
        fail(rc, "PRAGMA quick_check(1)");
    }
    if (verdict != QLatin1String("ok")) throw UnreadableDatabaseException(SQLITE_CORRUPT, verdict.left(200), path_);
}

void DatabaseConnection::fail(int code, const QByteArray& sql) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // Found damaged while running: nothing more goes to this file in this run, and the next start's
        // page check stops there.
        klog::line(QStringLiteral("[DB] The file is damaged; no further statement runs on it: ") + message);
        failure_ = std::make_exception_ptr(UnreadableDatabaseException(code, message, path_));
    }
    throw SqliteException(code, message, QStringLiteral("executing %1").arg(QString::fromUtf8(sql.left(200))));
}

sqlite3_stmt* DatabaseConnection::prepare(const QByteArray& sql) {
    if (!db_) throw DatabaseStateException(QStringLiteral("The database is not open"));
    if (auto it = statements_.constFind(sql); it != statements_.cend()) return it.value();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt) sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    statements_.insert(sql, stmt);
    return stmt;
}

void DatabaseConnection::bindAll(sqlite3_stmt* stmt, const SqlArgs& args) {
    for (int i = 0; i < int(args.size()); ++i) {
        const SqlValue& v = args[size_t(i)];
        int rc = SQLITE_OK;
        if (auto n = std::get_if<qint64>(&v)) rc = sqlite3_bind_int64(stmt, i + 1, *n);
        else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, i + 1, *d);
        else if (auto s = std::get_if<QString>(&v)) {
            const QByteArray utf8 = s->toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else rc = sqlite3_bind_null(stmt, i + 1);
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(stmt);
            fail(rc, sqlite3_sql(stmt));
        }
    }
}

qint64 DatabaseConnection::runPrepared(sqlite3_stmt* stmt, const QByteArray& sql, TableSet writes) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) fail(rc, sql);
    noteWrites(writes);
    return sqlite3_changes64(db_);
}

qint64 DatabaseConnection::execute(const QByteArray& sql, const SqlArgs& args, TableSet writes) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, args);
    return runPrepared(stmt, sql, writes);
}

void DatabaseConnection::executeRaw(const QByteArray& sql) {
    if (!db_) throw DatabaseStateException(QStringLiteral("The database is not open"));
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &error);
    if (error) sqlite3_free(error);
    if (rc != SQLITE_OK) fail(rc, sql);
}

std::vector<SqlRow> DatabaseConnection::select(const QByteArray& sql, const SqlArgs& args) {
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, args);
    const int count = sqlite3_column_count(stmt);
    auto names = std::make_shared<std::vector<QByteArray>>();
    names->reserve(size_t(count));
    for (int i = 0; i < count; ++i) names->emplace_back(sqlite3_column_name(stmt, i));
    std::vector<SqlRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<SqlValue> values;
        values.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: values.emplace_back(qint64(sqlite3_column_int64(stmt, i))); break;
            case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(stmt, i)); break;
            case SQLITE_NULL: values.emplace_back(std::monostate{}); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
            }
            }
        }
        rows.emplace_back(names, std::move(values));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) fail(rc, sql);
    return rows;
}

void DatabaseConnection::scan(const QByteArray& sql, const SqlArgs& args,
                              const std::function<void(std::span<const QByteArrayView>)>& row) {
    sqlite3_stmt* stmt = prepare(sql);
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    };
    int rc;
    {
        const Reset reset{stmt};
        bindAll(stmt, args);
        const int count = sqlite3_column_count(stmt);
        std::vector<QByteArrayView> columns(static_cast<size_t>(count));
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int i = 0; i < count; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                columns[size_t(i)] = QByteArrayView(text, text ? sqlite3_column_bytes(stmt, i) : 0);
            }
            row(columns);
        }
    }
    if (rc != SQLITE_DONE) fail(rc, sql);
}

qint64 DatabaseConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void DatabaseConnection::observeStatements(std::function<void(QByteArrayView)> seen) {
    ensureOpen();
    observer_ = std::move(seen);
    if (!observer_) {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        return;
    }
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* self, void*, void* text) {
            static_cast<DatabaseConnection*>(self)->observer_(QByteArrayView(static_cast<const char*>(text)));
            return 0;
        },
        this);
}

qint64 DatabaseConnection::insertColumns(const TableDef& table, const ColumnMap& columns, InsertMode mode) {
    const quint64 key = columns.mask() | (quint64(table.ordinal) << 40) | (quint64(mode) << 48);
    auto it = inserts_.constFind(key);
    if (it == inserts_.cend()) {
        QByteArray sql = mode == InsertMode::OrIgnore ? "INSERT OR IGNORE INTO \"" : "INSERT INTO \"";
        sql += table.sqlName;
        sql += '"';
        QByteArray sets;
        // A stored row equal to the incoming one is left as it is: a refresh that brings the same rows again
        // rewrites no page and fires no trigger.
        QByteArray differs;
        if (columns.isEmpty()) {
            sql += " DEFAULT VALUES";
        } else {
            QByteArray names, marks;
            for (const auto& e : columns.entries()) {
                if (!names.isEmpty()) {
                    names += ", ";
                    marks += ", ";
                }
                names += '"' + QByteArray(e.name) + '"';
                marks += '?';
                const bool isKey = e.index < table.columnCount && table.columns[e.index].isKey();
                if (mode == InsertMode::Upsert && !isKey) {
                    if (!sets.isEmpty()) sets += ", ";
                    sets += '"' + QByteArray(e.name) + "\" = \"excluded\".\"" + e.name + '"';
                    if (!differs.isEmpty()) differs += " OR ";
                    differs += '"' + QByteArray(e.name) + "\" IS NOT \"excluded\".\"" + e.name + '"';
                }
            }
            sql += " (" + names + ") VALUES (" + marks + ')';
        }
        if (mode == InsertMode::Upsert) {
            QByteArray keys;
            for (int i = 0; i < table.columnCount; ++i) {
                if (!table.columns[i].isKey()) continue;
                if (!keys.isEmpty()) keys += ", ";
                keys += '"' + QByteArray(table.columns[i].sqlName) + '"';
            }
            sql += " ON CONFLICT(" + keys + ") DO " +
                   (sets.isEmpty() ? QByteArray("NOTHING") : "UPDATE SET " + sets + " WHERE " + differs);
        }
        it = inserts_.insert(key, {sql, prepare(sql)});
    }
    sqlite3_stmt* stmt = it->stmt;
    int i = 1;
    int rc = SQLITE_OK;
    // The texts stay alive until the statement has run, so SQLite need not copy them.
    std::array<QByteArray, 32> texts;
    for (const auto& e : columns.entries()) {
        const SqlValue& v = e.value;
        if (auto n = std::get_if<qint64>(&v)) rc = sqlite3_bind_int64(stmt, i, *n);
        else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, i, *d);
        else if (auto s = std::get_if<QString>(&v)) {
            if (size_t(i - 1) < texts.size()) {
                QByteArray& utf8 = texts[size_t(i - 1)];
                utf8 = s->toUtf8();
                rc = sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
            } else {
                const QByteArray utf8 = s->toUtf8();
                rc = sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
        } else rc = sqlite3_bind_null(stmt, i);
        if (rc != SQLITE_OK) fail(rc, it->sql);
        ++i;
    }
    runPrepared(stmt, it->sql, tableBit(table.ordinal));
    return sqlite3_last_insert_rowid(db_);
}

qint64 DatabaseConnection::updateColumns(const TableDef& table, const ColumnMap& columns, const char* where,
                                         const SqlArgs& args) {
    if (columns.isEmpty()) return 0;
    QByteArray sql = QByteArray("UPDATE \"") + table.sqlName + "\" SET ";
    SqlArgs all;
    all.reserve(columns.entries().size() + args.size());
    bool first = true;
    for (const auto& e : columns.entries()) {
        if (!first) sql += ", ";
        first = false;
        sql += '"' + QByteArray(e.name) + "\" = ?";
        all.push_back(e.value);
    }
    if (where && *where) sql += QByteArray(" WHERE ") + where;
    all.insert(all.end(), args.begin(), args.end());
    return execute(sql, all, tableBit(table.ordinal));
}

qint64 DatabaseConnection::deleteWhere(const TableDef& table, const char* where, const SqlArgs& args) {
    QByteArray sql = QByteArray("DELETE FROM \"") + table.sqlName + '"';
    if (where && *where) sql += QByteArray(" WHERE ") + where;
    return execute(sql, args, tableBit(table.ordinal));
}

void DatabaseConnection::noteWrites(TableSet writes) {
    if (depth_ > 0) pending_ |= writes;
    else committed_ |= writes;
}

void DatabaseConnection::afterCommit(std::function<void()> done) {
    if (depth_ > 0) afterCommit_.push_back(std::move(done));
    else done();
}

void DatabaseConnection::begin() {
    if (depth_ == 0) {
        // A transaction that reads before it writes would otherwise take the write lock only at its first
        // write, and SQLite refuses that step at once, without waiting, while another program holds the lock
        // (waiting could deadlock two readers each wanting to write); the writer takes it up front instead.
        execute(role_ == Role::Writer ? "BEGIN IMMEDIATE" : "BEGIN");
        pending_ = 0;
        afterCommit_.clear();
        rollbackOnly_ = false;
    }
    ++depth_;
}

void DatabaseConnection::end(bool commit) {
    --depth_;
    if (!commit) rollbackOnly_ = true;
    if (depth_ > 0) return;
    if (!rollbackOnly_) {
        try {
            execute("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            pending_ = 0;
            afterCommit_.clear();
            throw;
        }
        committed_ |= pending_;
        pending_ = 0;
        for (const auto& done : std::exchange(afterCommit_, {})) done();
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    pending_ = 0;
    afterCommit_.clear();
    rollbackOnly_ = false;
    if (commit)
        throw DatabaseStateException(QStringLiteral("The transaction was rolled back after a failed inner step"));
}

TableSet DatabaseConnection::takeCommittedChanges() {
    const TableSet t = committed_;
    committed_ = 0;
    return t;
}

int DatabaseConnection::userVersion() {
    const auto rows = select("PRAGMA user_version");
    return rows.empty() ? 0 : int(rows.front().readInt("user_version"));
}

void DatabaseConnection::setUserVersion(int version) {
    executeRaw("PRAGMA user_version = " + QByteArray::number(version));
}
