/*
 * Reads stored profiles, either as a stream that is queried only when its first or listen is
 * called, or as the active one alone, which may be absent.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

class GetProfilesUseCase {
public:
    explicit GetProfilesUseCase(std::shared_ptr<ProfileRepository> repository) : repository_(std::move(repository)) {}
    ProfileListStream call() { return repository_->watchProfiles(); }
    QCoro::Task<std::optional<Profile>> getActive() { return repository_->getActiveProfile(); }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
