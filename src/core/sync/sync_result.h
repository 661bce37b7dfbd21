#pragma once

#include <QJsonObject>
#include <QList>

// Why a download brought nothing back, for an honest report to the user.
enum class SyncFailure { none, failed, unreachable };

// What a download on demand brought back; `failure` tells an empty result from a failed one.
struct SyncResult {
    QList<QJsonObject> progress;
    QList<QJsonObject> favorites;
    SyncFailure failure = SyncFailure::none;

    int totalItems() const { return int(progress.size() + favorites.size()); }
    bool isEmpty() const { return progress.isEmpty() && favorites.isEmpty(); }
    static SyncResult empty() { return {}; }
};
