/*
 * Backs the home dashboard's reads with the app database, held by shared ownership so that a
 * waiting demo check can outlive the repository.
 */
#pragma once

#include "features/home/domain/home_repository.h"

#include <memory>

class AppDatabase;

class HomeRepositoryImpl final : public HomeRepository {
public:
    explicit HomeRepositoryImpl(std::shared_ptr<AppDatabase> database);

    QueryStream<QList<VodItemData>> watchContinueWatching(QSet<QString> excluded) override;
    QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded) override;
    QCoro::Task<bool> isDemoProfile(qint64 profileId) override;

private:
    std::shared_ptr<AppDatabase> database_;
};
