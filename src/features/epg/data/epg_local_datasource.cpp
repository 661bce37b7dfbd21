#include "features/epg/data/epg_local_datasource.h"

#include "core/database/app_database.h"

EpgLocalDatasource::EpgLocalDatasource(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<> EpgLocalDatasource::replaceChannelEpg(QString channelId, QList<EpgProgram> programs) {
    QList<EpgProgramsCompanion> rows;
    rows.reserve(programs.size());
    for (const auto& p : programs) {
        rows.append(EpgProgramsCompanion::insert(p.channelId, p.title, p.startTime, p.endTime,
                                                 Value<std::optional<QString>>(p.description)));
    }
    co_await database_->replaceEpgForChannel(std::move(channelId), std::move(rows));
}
