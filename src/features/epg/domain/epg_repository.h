#pragma once

#include "features/epg/domain/epg_program.h"

#include <QList>

#include <QCoro/QCoroTask>

// The short programme guide of one channel, fresh from the provider. Errors reach the caller unchanged.
class EpgRepository {
public:
    virtual ~EpgRepository() = default;
    virtual QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) = 0;
    // Drops the kept programmes that ended more than a day ago; one that keeps none has nothing to drop.
    virtual QCoro::Task<> deleteOldPrograms() { co_return; }
};
