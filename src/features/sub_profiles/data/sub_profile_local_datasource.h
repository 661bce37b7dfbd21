#pragma once

#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppDatabase;

// The sub-profiles table, one database operation per call.
class SubProfileLocalDatasource {
public:
    explicit SubProfileLocalDatasource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<SubProfileData>> getSubProfiles(qint64 profileId);
    QCoro::Task<> setActiveSubProfile(qint64 profileId, qint64 subProfileId);
    QCoro::Task<qint64> insertSubProfile(SubProfilesCompanion row);
    QCoro::Task<> updateSubProfile(SubProfilesCompanion row);
    // With the sub-profile's favourites and history, in one transaction.
    QCoro::Task<> deleteSubProfile(qint64 subProfileId);

private:
    std::shared_ptr<AppDatabase> database_;
};
