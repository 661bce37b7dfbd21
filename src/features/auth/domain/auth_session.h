#pragma once

#include "features/auth/domain/profile.h"

#include <optional>

// What other features ask of the sign-in without reaching into the login screen's code: the account
// in use and the way out of it. AuthBloc implements it; the container hands out the same instance.
class AuthSession {
public:
    virtual ~AuthSession() = default;

    // The active profile while signed in; nothing in every other state (checking, validating, ...).
    virtual std::optional<Profile> signedInProfile() const = 0;
    // Sends the sign-out event, as the login screen's own sign-out does.
    virtual void signOut() = 0;
};
