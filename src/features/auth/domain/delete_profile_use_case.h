/*
 * Changes profiles that are already stored, by id: deletion, switching and replacing a password.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

class DeleteProfileUseCase {
public:
    explicit DeleteProfileUseCase(std::shared_ptr<ProfileRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<> call(qint64 id) { return repository_->deleteProfile(id); }
    /* Yields no profile; AuthBloc reads the newly active one afterwards through
       GetProfilesUseCase. */
    QCoro::Task<> switchTo(qint64 id) { return repository_->switchProfile(id); }
    QCoro::Task<> savePassword(qint64 id, QString password) {
        return repository_->saveProfilePassword(id, std::move(password));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
