/*
 * Turns the deployment settings into a sign-in event, with isAvailable as the gate.
 */
#include "features/auth/presentation/quick_connect.h"

#include "platform/deployment_config.h"

bool QuickConnect::isAvailable(const DeploymentConfig& c) {
    return !c.quickConnectName.trimmed().isEmpty() && !c.quickConnectServer.trimmed().isEmpty() &&
           !c.quickConnectUsername.isEmpty() && !c.quickConnectPassword.isEmpty();
}

std::optional<AuthXtreamProfileAdded> QuickConnect::event(const DeploymentConfig& c) {
    if (!isAvailable(c)) return std::nullopt;
    // The values go out as configured: trimming only decides whether name and server are blank,
    // and a password of one space counts as present.
    return AuthXtreamProfileAdded{c.quickConnectName, c.quickConnectServer, c.quickConnectUsername,
                                  c.quickConnectPassword};
}
