/*
 * Passes the guide's programmes to the database's guide queries and reads a channel's stream
 * address from its live queries, turning domain values into row companions on the way.
 */
#include "features/epg/data/epg_local_datasource.h"

#include "core/database/app_database.h"
#include "core/database/guide_queries.h"
#include "core/database/live_queries.h"

EpgLocalDatasource::EpgLocalDatasource(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<> EpgLocalDatasource::replaceChannelEpg(QString channelId, QList<EpgProgram> programs) {
    QList<EpgProgramsCompanion> rows;
    rows.reserve(programs.size());
    for (const auto& p : programs) {
        rows.append(EpgProgramsCompanion::insert(p.channelId, p.title, p.startTime, p.endTime,
                                                 Value<std::optional<QString>>(p.description)));
    }
    co_await database_->guide().replaceEpgForChannel(std::move(channelId), std::move(rows));
}

QCoro::Task<> EpgLocalDatasource::deleteOldPrograms() { return database_->guide().deleteOldEpgPrograms(); }

QCoro::Task<QString> EpgLocalDatasource::streamAddressOf(QString channelId) {
    // This copy lives in the coroutine frame and keeps the database alive during the await, even
    // if the datasource is destroyed meanwhile.
    auto database = database_;
    auto reading = database->live().getChannelStreamUrl(std::move(channelId));
    const std::optional<QString> address = co_await std::move(reading);
    // Callers get an empty string, not an optional, when no address is stored.
    co_return address.value_or(QString());
}
