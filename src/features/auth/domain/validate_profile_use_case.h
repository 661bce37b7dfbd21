/*
 * Runs the server checks that come before a profile is stored, one per provider kind, and leaves
 * the store unchanged. Refusals arrive as exceptions, so the task has to be awaited to learn the
 * outcome.
 */
#pragma once

#include "features/auth/domain/profile_repository.h"

#include <memory>

class ValidateProfileUseCase {
public:
    explicit ValidateProfileUseCase(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}
    /* Also used when switching to a stored Xtream profile. */
    QCoro::Task<bool> call(QString url, QString username, QString password) {
        return repository_->validateXtreamCredentials(std::move(url), std::move(username), std::move(password));
    }
    QCoro::Task<> checkPlaylist(QString url) { return repository_->checkPlaylist(std::move(url)); }
    QCoro::Task<> checkFastOgt(QString url, QString username, QString password) {
        return repository_->checkFastOgt(std::move(url), std::move(username), std::move(password));
    }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
