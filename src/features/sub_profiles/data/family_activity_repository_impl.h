/*
 * Declares the database-backed reader of a provider profile's viewers: each query takes the
 * profile id and answers through a coroutine task, and the object shares ownership of the database
 * it reads.
 */
#pragma once

#include "features/sub_profiles/domain/family_activity_repository.h"

#include <memory>

class AppDatabase;

class FamilyActivityRepositoryImpl final : public FamilyActivityRepository {
public:
    explicit FamilyActivityRepositoryImpl(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<SubProfileData>> getSubProfiles(qint64 profileId) override;
    QCoro::Task<QMap<qint64, SubProfileStats>> getStatsPerSubProfile(qint64 profileId) override;
    QCoro::Task<QList<SubProfileHistoryData>> getAllHistoryForProfile(qint64 profileId) override;

private:
    std::shared_ptr<AppDatabase> database_;
};
