#pragma once

#include "features/epg/domain/epg_repository.h"

#include <memory>

class EpgLocalDatasource;
class EpgRemoteDatasource;

// Fetches from the provider and, when anything came, replaces the channel's cached programmes before
// answering; a failed write fails the call.
class EpgRepositoryImpl final : public EpgRepository {
public:
    EpgRepositoryImpl(std::shared_ptr<EpgRemoteDatasource> remote, std::shared_ptr<EpgLocalDatasource> local);

    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) override;
    QCoro::Task<> deleteOldPrograms() override;

private:
    std::shared_ptr<EpgRemoteDatasource> remote_;
    std::shared_ptr<EpgLocalDatasource> local_;
};
