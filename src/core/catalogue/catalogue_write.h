#pragma once

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "platform/freed_memory.h"

#include <QByteArrayList>
#include <QList>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <memory>

namespace catalogue_write {

// What the staged write of one refresh shares between its jobs, all on the writer's thread.
struct Staging {
    qint64 number = 0;      // its rows in the staging table, apart from another refresh's
    qint64 profile = 0;     // the profile whose catalogue the list fills
    QByteArrayList columns; // the columns the rows carry, as the first staged row gave them
    qsizetype rows = 0;
};

// The staging table of `table` ("vod_items", "series_items"): temporary, the writing connection's own, gone
// with it, so a refresh that ends with the process leaves nothing behind.
void stage(DatabaseConnection& c, const char* table, Staging& staging, const ColumnMap& row);
// Moves the staged rows into `table` in the caller's transaction: new ids inserted, known ones updated where a
// column differs (the user's marks, which the rows do not carry, stay), the digest stored beside them.
void move(DatabaseConnection& c, const char* table, const Staging& staging, const catalogue_digest::Stamp& stamp);
// Drops what a refresh staged.
void dropStaged(DatabaseConnection& c, const char* table, qint64 staging);
// The number of a new staging, unique in the process: one counter for every table and every kind of record, so
// two refreshes in flight at once (one cancelled by a profile switch, the next already staging) never share one
// and the first one's clean-up never drops the other's rows.
qint64 nextStaging();

// Writes a refreshed list into `table` all or nothing. The rows are made from their records by `makeRow` on
// the database worker and staged `chunk` rows a job, in list order, so reads and other writes get their turn
// between two chunks and the UI thread only hands the list over; then one transaction moves them into the
// table (its indexes set aside and made again when the rows are many to a table holding few) with the digest.
// Until then every reader sees the list as it was, and a refresh that fails or ends with the process leaves
// it so. `progress`, when given, is told the rows staged after each chunk.
template <class Record, class MakeRow>
QCoro::Task<> inChunks(std::shared_ptr<AppDatabase> database, const char* table, QList<Record> records, MakeRow makeRow,
                       catalogue_digest::Stamp stamp, qsizetype chunk,
                       std::shared_ptr<RefreshProgress> progress = nullptr) {
    const qsizetype count = records.size();
    if (count == 0) co_return;
    auto list = std::make_shared<const QList<Record>>(std::move(records));
    // Only the worker's jobs touch it, one after the other.
    auto staging = std::make_shared<Staging>();
    staging->number = nextStaging();
    std::exception_ptr error;
    try {
        for (qsizetype from = 0; from < count; from += chunk) {
            const qsizetype to = std::min(from + chunk, count);
            auto write = database->batch([list, from, to, makeRow, table, staging, stamp](DatabaseConnection& c) {
                if (from == 0) staging->profile = catalogue_digest::profileOf(c, stamp);
                else catalogue_digest::checkStillActive(c, staging->profile);
                for (qsizetype i = from; i < to; ++i) stage(c, table, *staging, makeRow(list->at(i)).toColumns());
            });
            // Freed by the job that stages the last of them, on the writer's thread, not here on the UI thread.
            if (to == count) list.reset();
            co_await write;
            if (progress) progress->setStored(to);
        }
        // The records are gone: their memory goes back before the move takes more.
        freed_memory::release();
        auto moving = database->batch([table, staging, stamp](DatabaseConnection& c) {
            move(c, table, *staging, stamp);
            dropStaged(c, table, staging->number);
        });
        co_await moving;
        freed_memory::release();
        co_return;
    } catch (...) { error = std::current_exception(); }
    auto undo =
        database->run([table, number = staging->number](DatabaseConnection& c) { dropStaged(c, table, number); });
    try {
        co_await undo;
    } catch (...) {
        // The staged rows go with the connection anyway.
    }
    std::rethrow_exception(error);
}

} // namespace catalogue_write
