#pragma once

#include "features/epg/domain/epg_program.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>

class AppDatabase;

// The cache of fetched programmes: each fetch replaces the channel's stored rows.
class EpgLocalDatasource {
public:
    explicit EpgLocalDatasource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<> replaceChannelEpg(QString channelId, QList<EpgProgram> programs);
    QCoro::Task<> deleteOldPrograms();

private:
    std::shared_ptr<AppDatabase> database_;
};
