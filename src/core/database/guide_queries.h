#pragma once

#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <memory>

class Clock;
class DatabaseExecutor;

// The programme guide (the `epg_programs` table).
class GuideQueries {
public:
    GuideQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock);

    // Replaces the channel's programmes; every row is stored under `channelId`, whatever the partial rows hold.
    QCoro::Task<> replaceEpgForChannel(QString channelId, QList<EpgProgramsCompanion> programs);
    QCoro::Task<> deleteOldEpgPrograms();

private:
    DatabaseExecutor& db_;
    std::shared_ptr<Clock> clock_;
};
