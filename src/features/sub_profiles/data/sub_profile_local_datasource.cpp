/*
 * Forwards each sub-profile operation to the viewer queries of the shared database, adding no rule
 * of its own. Companion rows are taken by value and moved on, so the caller gives up its copy.
 */
#include "features/sub_profiles/data/sub_profile_local_datasource.h"

#include "core/database/app_database.h"
#include "core/database/viewer_queries.h"

SubProfileLocalDatasource::SubProfileLocalDatasource(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<QList<SubProfileData>> SubProfileLocalDatasource::getSubProfiles(qint64 profileId) {
    return database_->viewers().getSubProfiles(profileId);
}

QCoro::Task<> SubProfileLocalDatasource::setActiveSubProfile(qint64 profileId, qint64 subProfileId) {
    co_await database_->viewers().setActiveSubProfile(profileId, subProfileId);
}

QCoro::Task<qint64> SubProfileLocalDatasource::insertSubProfile(SubProfilesCompanion row) {
    // The query's own task is handed back, so its failure surfaces where the caller awaits it. The
    // repository uses the result as the new viewer's id.
    return database_->viewers().insertSubProfile(std::move(row));
}

QCoro::Task<> SubProfileLocalDatasource::updateSubProfile(SubProfilesCompanion row) {
    co_await database_->viewers().updateSubProfile(std::move(row));
}

QCoro::Task<> SubProfileLocalDatasource::deleteSubProfile(qint64 subProfileId) {
    return database_->viewers().deleteSubProfileData(subProfileId);
}
