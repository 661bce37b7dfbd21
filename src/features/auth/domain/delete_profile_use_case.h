#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

class DeleteProfileUseCase {
public:
    explicit DeleteProfileUseCase(std::shared_ptr<ProfileRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<> call(qint64 id) { return repository_->deleteProfile(id); }
    QCoro::Task<> switchTo(qint64 id) { return repository_->switchProfile(id); }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
