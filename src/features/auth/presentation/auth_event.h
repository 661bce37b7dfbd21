/*
 * Carries sign-in requests as small values, joined in one variant so that AuthBloc can queue them
 * in a single deque. A switch without a password differs from one with an empty password, since
 * the optional keeps the two apart.
 */
#pragma once

#include <QString>

#include <optional>
#include <variant>

struct AuthStarted {};
struct AuthXtreamProfileAdded {
    QString name, url, username, password;
};
struct AuthM3UProfileAdded {
    QString name, url;
};
struct AuthProfileDeleted {
    qint64 id = 0;
};
struct AuthProfileSwitched {
    qint64 id = 0;
    // The password the user typed again because the stored one could not be read.
    std::optional<QString> password;
};
struct AuthLoggedOut {};
struct AuthFastOgtProfileAdded {
    QString name, url, username, password;
};
struct AuthDemoModeActivated {};
struct AuthErrorCleared {};

using AuthEvent =
    std::variant<AuthStarted, AuthXtreamProfileAdded, AuthM3UProfileAdded, AuthProfileDeleted, AuthProfileSwitched,
                 AuthLoggedOut, AuthFastOgtProfileAdded, AuthDemoModeActivated, AuthErrorCleared>;
