#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

enum class SpeedTestPhase { idle, ping, download, jitter, done };

QString toString(SpeedTestPhase phase); // "SpeedTestPhase.<name>"

// One finished measurement; -1 for a ping or jitter that could not be measured.
struct SpeedTestResult {
    int ping = 0;
    double downloadMbps = 0.0;
    int jitter = 0;
    QDateTime timestamp;

    // "ping|download|jitter|timestamp", e.g. "12|87.45|3|2026-03-05T21:07:09.123".
    QString serialize() const;
    static std::optional<SpeedTestResult> deserialize(const QString& text);

    bool operator==(const SpeedTestResult&) const = default;
};
