#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <optional>

class DatabaseExecutor;

// The provider profiles (the `profiles` table): the accounts the app signs in with, one of them active.
class ProfileQueries {
public:
    explicit ProfileQueries(DatabaseExecutor& executor);

    QCoro::Task<QList<ProfileData>> getProfiles();
    QueryStream<QList<ProfileData>> watchProfiles();
    QCoro::Task<std::optional<ProfileData>> getActiveProfile();
    QCoro::Task<std::optional<ProfileData>> getProfileById(qint64 id);
    QCoro::Task<qint64> insertProfile(ProfilesCompanion profile);
    QCoro::Task<> setActiveProfile(qint64 id);
    QCoro::Task<qint64> updateProfilePassword(qint64 id);
    // The profile and every row of the file that belongs to it (its catalogue, guide and digests, its viewers with
    // their history, favourites and friends), in one transaction on the writer; gives the profile rows deleted.
    QCoro::Task<qint64> deleteProfileById(qint64 id);

private:
    DatabaseExecutor& db_;
};
