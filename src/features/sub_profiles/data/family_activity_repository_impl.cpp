/*
 * Answers questions about a profile's sub-profiles by passing each one to the viewer queries of
 * the shared database.
 */
#include "features/sub_profiles/data/family_activity_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/viewer_queries.h"

FamilyActivityRepositoryImpl::FamilyActivityRepositoryImpl(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<QList<SubProfileData>> FamilyActivityRepositoryImpl::getSubProfiles(qint64 profileId) {
    // Not a coroutine itself: it hands on the query's task, so the caller awaits that task
    // directly.
    return database_->viewers().getSubProfiles(profileId);
}

QCoro::Task<QMap<qint64, SubProfileStats>> FamilyActivityRepositoryImpl::getStatsPerSubProfile(qint64 profileId) {
    return database_->viewers().getStatsPerSubProfile(profileId);
}

QCoro::Task<QList<SubProfileHistoryData>> FamilyActivityRepositoryImpl::getAllHistoryForProfile(qint64 profileId) {
    return database_->viewers().getAllHistoryForProfile(profileId);
}
