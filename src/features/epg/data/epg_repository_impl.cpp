#include "features/epg/data/epg_repository_impl.h"

#include "features/epg/data/epg_local_datasource.h"
#include "features/epg/data/epg_remote_datasource.h"

EpgRepositoryImpl::EpgRepositoryImpl(std::shared_ptr<EpgRemoteDatasource> remote,
                                     std::shared_ptr<EpgLocalDatasource> local)
    : remote_(std::move(remote)), local_(std::move(local)) {}

QCoro::Task<QList<EpgProgram>> EpgRepositoryImpl::getShortEpg(QString channelId, int limit) {
    // Kept alive for the whole call, whoever drops the repository meanwhile.
    auto remote = remote_;
    auto local = local_;
    // A playlist's channel ids are its own; the panel knows the channel by the number in its address.
    const QString address = co_await local->streamAddressOf(channelId);
    QList<EpgProgram> programs = co_await remote->getShortEpg(channelId, address, limit);
    if (!programs.isEmpty()) co_await local->replaceChannelEpg(channelId, programs);
    co_return programs;
}

QCoro::Task<> EpgRepositoryImpl::deleteOldPrograms() { return local_->deleteOldPrograms(); }
