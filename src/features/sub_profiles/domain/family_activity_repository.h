#pragma once

#include "core/database/tables.h"
#include "core/sub_profile/sub_profile_stats.h"

#include <QList>
#include <QMap>

#include <QCoro/QCoroTask>

// What the family dashboard reads of a provider profile's viewers: their rows, their totals and the history of
// them all.
class FamilyActivityRepository {
public:
    virtual ~FamilyActivityRepository() = default;

    virtual QCoro::Task<QList<SubProfileData>> getSubProfiles(qint64 profileId) = 0;
    // By viewer id.
    virtual QCoro::Task<QMap<qint64, SubProfileStats>> getStatsPerSubProfile(qint64 profileId) = 0;
    virtual QCoro::Task<QList<SubProfileHistoryData>> getAllHistoryForProfile(qint64 profileId) = 0;
};
