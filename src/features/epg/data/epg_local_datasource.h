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
    // The stored address of the active profile's channel; empty when it has none.
    QCoro::Task<QString> streamAddressOf(QString channelId);
    QCoro::Task<> deleteOldPrograms();

private:
    std::shared_ptr<AppDatabase> database_;
};
