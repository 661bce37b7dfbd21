#pragma once

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>

// One line of the merged timeline of everything watched (channels, movies, series).
struct ActivityLogEntry {
    QString id; // "channel_", "vod_" or "series_" + the content's id
    QString name;
    QString type; // "live", "vod" or "series"
    QDateTime watchedAt;
    std::optional<QString> imageUrl;
    std::optional<qint64> watchedSecs;  // movies only: their resume position
    std::optional<qint64> durationSecs; // movies with a known duration
    qint64 positionSecs = 0;

    // Share of the movie watched, 0 when its duration is unknown.
    double progress() const {
        if (!durationSecs || *durationSecs <= 0) return 0.0;
        return std::clamp(double(positionSecs) / double(*durationSecs), 0.0, 1.0);
    }

    bool operator==(const ActivityLogEntry&) const = default;
};
