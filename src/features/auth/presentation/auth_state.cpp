/*
 * Writes a sign-in state as one line of text, with only fields that belong to its kind.
 */
#include "features/auth/presentation/auth_state.h"

QString AuthState::toString() const {
    switch (kind_) {
    case Kind::checking: return QStringLiteral("AuthState.checking()");
    case Kind::authenticated:
        // Dereferencing is valid because withProfile fills profile_ for this kind; on an empty
        // optional it would be undefined behaviour.
        return QStringLiteral("AuthState.authenticated(activeProfile: ") + profile_->toString() + QLatin1Char(')');
    case Kind::unauthenticated: return QStringLiteral("AuthState.unauthenticated()");
    case Kind::validating: return QStringLiteral("AuthState.validating()");
    case Kind::profileAdded:
        return QStringLiteral("AuthState.profileAdded(profile: ") + profile_->toString() + QLatin1Char(')');
    case Kind::error: return QStringLiteral("AuthState.error(message: ") + message_ + QLatin1Char(')');
    case Kind::profilesLoaded: {
        QStringList parts;
        for (const auto& p : profiles_) parts << p.toString();
        return QStringLiteral("AuthState.profilesLoaded(profiles: [") + parts.join(QStringLiteral(", ")) +
               QStringLiteral("])");
    }
    }
    // Reached only if kind_ holds a value outside the enumerators, as each of the seven returns
    // above.
    return {};
}
