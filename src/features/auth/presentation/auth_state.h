/*
 * Holds a sign-in state as a kind plus the data that goes with it. Callers obtain one through the
 * static factories, which fill the matching fields and leave the others empty, so a reader checks
 * kind() first and then takes the profile, message or list. AuthBloc publishes such values and
 * LoginController keeps a copy for its page.
 */
#pragma once

#include "features/auth/domain/profile.h"

#include <QList>

#include <optional>

// The sign-in state published by AuthBloc.
class AuthState {
public:
    enum class Kind { checking, authenticated, unauthenticated, validating, profileAdded, error, profilesLoaded };

    static AuthState checking() { return AuthState(Kind::checking); }
    static AuthState authenticated(Profile activeProfile) {
        return withProfile(Kind::authenticated, std::move(activeProfile));
    }
    static AuthState unauthenticated() { return AuthState(Kind::unauthenticated); }
    static AuthState validating() { return AuthState(Kind::validating); }
    static AuthState profileAdded(Profile profile) { return withProfile(Kind::profileAdded, std::move(profile)); }
    // A failed sign-in: its message, and the stored profiles that stay listed beneath it.
    static AuthState error(QString message, QList<Profile> storedProfiles = {}) {
        AuthState s(Kind::error);
        s.message_ = std::move(message);
        s.profiles_ = std::move(storedProfiles);
        return s;
    }
    static AuthState profilesLoaded(QList<Profile> profiles) {
        AuthState s(Kind::profilesLoaded);
        s.profiles_ = std::move(profiles);
        return s;
    }

    Kind kind() const { return kind_; }
    // authenticated: activeProfile; profileAdded: profile.
    const std::optional<Profile>& profile() const { return profile_; }
    const QString& message() const { return message_; }
    // profilesLoaded and error: the stored profiles to list.
    const QList<Profile>& profiles() const { return profiles_; }

    // All four fields count: two errors with the same message but different stored profiles are
    // unequal.
    bool operator==(const AuthState& o) const = default;
    QString toString() const;

private:
    explicit AuthState(Kind kind) : kind_(kind) {}
    // Shared by the two kinds that carry a single profile, so profile() has a value for
    // authenticated and profileAdded alone.
    static AuthState withProfile(Kind kind, Profile profile) {
        AuthState s(kind);
        s.profile_ = std::move(profile);
        return s;
    }

    Kind kind_;
    std::optional<Profile> profile_;
    QString message_;
    QList<Profile> profiles_;
};
