#pragma once

#include "features/auth/presentation/auth_event.h"

#include <optional>

struct DeploymentConfig;

// The quick-connect entry of the sign-in page. No account is built in: the four values come from the
// deployment settings, and without all of them the entry is not offered.
class QuickConnect {
public:
    static bool isAvailable(const DeploymentConfig& config);
    // The event the entry sends, or none when it is not available.
    static std::optional<AuthXtreamProfileAdded> event(const DeploymentConfig& config);
};
