/*
 * Passes new accounts of three kinds to the repository, which stores each one and makes it active.
 * Nothing is checked here: AuthBloc awaits the matching check in ValidateProfileUseCase first,
 * except for the demo profile, which has no server to ask.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

class AddProfileUseCase {
public:
    /* The repository must not be null, as the methods dereference it untested. */
    explicit AddProfileUseCase(std::shared_ptr<ProfileRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Profile> addXtream(QString name, QString url, QString username, QString password) {
        return repository_->addXtreamProfile(std::move(name), std::move(url), std::move(username), std::move(password));
    }
    QCoro::Task<Profile> addFastOgt(QString name, QString url, QString username, QString password) {
        return repository_->addFastOgtProfile(std::move(name), std::move(url), std::move(username),
                                              std::move(password));
    }
    QCoro::Task<Profile> addM3U(QString name, QString url) {
        return repository_->addM3UProfile(std::move(name), std::move(url));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
