#pragma once

#include "core/database/app_database.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "platform/folders.h"
#include "support/run_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// A second, plain connection to the test's file: builds old-version files and checks what was stored.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        sqlite3_open(path.toUtf8().constData(), &db_);
        sqlite3_busy_timeout(db_, 5000); // the app's writer may be checkpointing
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << "raw SQL failed: " << (error ? error : "") << " in " << sql.toStdString();
        }
        sqlite3_free(error);
    }
    // The first column of every row, as text ("NULL" for NULL).
    QStringList column(const QString& sql) {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql.toStdString();
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("NULL"));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    QString value(const QString& sql) {
        const auto c = column(sql);
        return c.isEmpty() ? QString() : c.first();
    }
    qint64 number(const QString& sql) { return value(sql).toLongLong(); }
    QStringList columnsOf(const QString& table) {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    }
    QStringList tables() {
        // The name search indexes (fts_*) and their shadow tables are indexes, not tables of the schema.
        return column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                      "AND name NOT LIKE 'fts\\_%' ESCAPE '\\' ORDER BY rowid");
    }
    QStringList indexes() {
        return column("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY rowid");
    }
    int version() { return int(number("PRAGMA user_version")); }
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Each test gets its own data root, so the database opens "korvalune.db" in an empty documents folder.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        clock = std::make_shared<FakeClock>(QDateTime::currentDateTime());
        db = std::make_unique<AppDatabase>(clock);
    }
    void TearDown() override {
        db.reset();
        Folders::setRoot({});
    }
    QString dbPath() const { return QDir(dir.path()).filePath("Documents/korvalune.db"); }
    void reopen() {
        db.reset();
        db = std::make_unique<AppDatabase>(clock);
    }
    qint64 nowSecs() const { return clock->nowSecs(); }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<AppDatabase> db;
};

// Collects what a watched read delivers.
template <class T>
struct Deliveries {
    std::vector<T> values;
    Subscription subscription;
    int count() const { return int(values.size()); }
};

template <class T>
std::unique_ptr<Deliveries<T>> listenTo(const QueryStream<T>& stream) {
    auto d = std::make_unique<Deliveries<T>>();
    auto* raw = d.get();
    d->subscription = stream.listen(nullptr, [raw](const T& v) { raw->values.push_back(v); });
    return d;
}
