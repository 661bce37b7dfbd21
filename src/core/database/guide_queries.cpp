/*
 * Hands guide writes to the executor as jobs: one swaps a channel's programmes inside a
 * transaction, so an empty list just clears the channel, and the other drops programmes that ended
 * over a day ago.
 */
#include "core/database/guide_queries.h"

#include "core/database/database_executor.h"

#include "platform/clock.h"

using C = DatabaseConnection;

GuideQueries::GuideQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock)
    : db_(executor), clock_(std::move(clock)) {}

QCoro::Task<> GuideQueries::replaceEpgForChannel(QString channelId, QList<EpgProgramsCompanion> programs) {
    return db_.run([channelId, programs = std::move(programs)](C& c) {
        c.transaction([&] {
            c.deleteWhere(EpgProgramData::table(), "channel_id = ? AND profile_id = krv_profile()", {channelId});
            for (auto program : programs) {
                // Stored under the channel asked for, so the next replace of that channel finds every row.
                program.channelId = channelId;
                // An id the caller set is not carried into the insert.
                program.id = Value<qint64>();
                c.insert(program);
            }
        });
    });
}

QCoro::Task<> GuideQueries::deleteOldEpgPrograms() {
    // With now at 1,000,000 the cut-off is 913,600: an end of 913,599 goes, 913,600 stays.
    const qint64 cutOff = clock_->nowSecs() - 86400;
    return db_.run([cutOff](C& c) { c.deleteWhere(EpgProgramData::table(), "end_time < ?", {cutOff}); });
}
