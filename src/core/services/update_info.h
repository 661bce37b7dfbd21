#pragma once

#include <QString>

// A newer version offered by the account service.
struct UpdateInfo {
    QString latestVersion;
    bool forceUpdate = false;

    bool operator==(const UpdateInfo&) const = default;
};
