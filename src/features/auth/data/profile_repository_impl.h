/*
 * Implements the profile repository over a local store and a remote checker, both shared with
 * whoever else holds them. Additions, switches, deletions and reads go to the store, and the three
 * checks go to the remote side. No method here calls a check before storing, so that order is the
 * caller's to keep.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

/* Declared only, so that including this header does not pull in the data sources. */
class ProfileLocalDatasource;
class ProfileRemoteDatasource;
struct ProfileData;

class ProfileRepositoryImpl final : public ProfileRepository {
public:
    ProfileRepositoryImpl(std::shared_ptr<ProfileLocalDatasource> local,
                          std::shared_ptr<ProfileRemoteDatasource> remote);

    QCoro::Task<Profile> addXtreamProfile(QString name, QString url, QString username, QString password) override;
    QCoro::Task<Profile> addFastOgtProfile(QString name, QString url, QString username, QString password) override;
    QCoro::Task<Profile> addM3UProfile(QString name, QString url) override;
    QCoro::Task<> switchProfile(qint64 id) override;
    QCoro::Task<> deleteProfile(qint64 id) override;
    QCoro::Task<> saveProfilePassword(qint64 id, QString password) override;
    ProfileListStream watchProfiles() override;
    QCoro::Task<std::optional<Profile>> getActiveProfile() override;
    QCoro::Task<std::optional<QString>> getActiveProfileAddress() override;
    QCoro::Task<bool> validateXtreamCredentials(QString url, QString username, QString password) override;
    QCoro::Task<> checkPlaylist(QString url) override;
    QCoro::Task<> checkFastOgt(QString url, QString username, QString password) override;

    /* Public and static because a helper outside the class converts whole lists with it. */
    static Profile toEntity(const ProfileData& row);

private:
    /* The last step shared by the three add methods, run on the row each has just inserted. */
    QCoro::Task<Profile> activate(ProfileData row);
    /* Backs the one-time read of the stream that watchProfiles returns. */
    QCoro::Task<QList<Profile>> firstProfiles();

    std::shared_ptr<ProfileLocalDatasource> local_;
    std::shared_ptr<ProfileRemoteDatasource> remote_;
};
