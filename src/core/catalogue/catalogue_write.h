#pragma once

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/search_index.h"
#include "platform/freed_memory.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>

namespace catalogue_write {

// Writes a refreshed list into `table` in chunks of `chunk` rows in list order, each chunk one batch
// awaited before the next: reads and other writes of the database get their turn between two chunks,
// and a refresh that fails halfway keeps the chunks already written. Each row is made from its record
// by `makeRow` on the database worker, so the UI thread only hands the list over.
//
// A large list into a nearly empty table sets the search index aside before the first chunk and builds
// it again in the last chunk's transaction (searches scan meanwhile, with the same results). The
// table's digest is forgotten before the first chunk and `stamp` stored with the last. `progress`, when
// given, is told the rows written after each chunk.
template <class Record, class MakeRow>
QCoro::Task<> inChunks(std::shared_ptr<AppDatabase> database, const char* table, QList<Record> records, MakeRow makeRow,
                       catalogue_digest::Stamp stamp, qsizetype chunk,
                       std::shared_ptr<RefreshProgress> progress = nullptr) {
    const qsizetype count = records.size();
    if (count == 0) co_return;
    auto list = std::make_shared<const QList<Record>>(std::move(records));
    // Indexes set aside here are missing only between two chunks (reads then scan, with the same results); a
    // write that never ends leaves them to the next opening, which makes every missing index again.
    auto begin = database->transaction([table, count](DatabaseConnection& c) {
        catalogue_digest::forget(c, table);
        return search_index::setAside(c, table, count);
    });
    const search_index::SetAside aside = co_await begin;
    for (qsizetype from = 0; from < count; from += chunk) {
        const qsizetype to = std::min(from + chunk, count);
        auto write = database->batch([list, from, to, makeRow](DatabaseConnection& c) {
            for (qsizetype i = from; i < to; ++i)
                c.insert(makeRow(list->at(i)), DatabaseConnection::InsertMode::Upsert);
        });
        // Freed by the job that writes the last of them, on the writer's thread, not here on the UI thread.
        if (to == count) list.reset();
        co_await write;
        if (progress) progress->setStored(to);
    }
    // The records are gone: their memory goes back before the indexes take more.
    freed_memory::release();
    // One index a job, then the digest: another write waits for one index at most.
    for (auto& step : search_index::restoreSteps(table, aside)) {
        auto restoring = database->batch(std::move(step));
        co_await restoring;
    }
    auto stamping = database->batch(
        [table, count, stamp](DatabaseConnection& c) { catalogue_digest::afterWrite(c, table, count, stamp); });
    co_await stamping;
    freed_memory::release();
}

} // namespace catalogue_write
