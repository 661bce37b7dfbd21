#pragma once

#include "features/epg/domain/epg_program.h"

#include <QList>

#include <QCoro/QCoroTask>

// The short programme guide of one channel, fresh from the provider. Errors reach the caller unchanged.
class EpgRepository {
public:
    virtual ~EpgRepository() = default;
    virtual QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) = 0;
};
