#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A programme the user asked to be told about shortly before it starts.
struct EpgReminder {
    static constexpr qint64 kDefaultMinutesBefore = 5;

    QString id;
    QString channelId;
    QString channelName;
    QString programTitle;
    QDateTime startTime;
    QDateTime endTime;
    qint64 minutesBefore = kDefaultMinutesBefore;
    bool fired = false;

    bool operator==(const EpgReminder&) const = default;

    // The channel id, "_" and the start in whole milliseconds since the epoch.
    static QString idFor(const QString& channelId, const QDateTime& startTime);

    QDateTime fireAt() const;
    bool isExpired(const QDateTime& now) const { return now > endTime; }

    // The stored record: times as local ISO text with milliseconds and no zone.
    QJsonObject toJson() const;
    // None when a member is missing or of the wrong type ("channelName", "minutesBefore" and "fired" may
    // be missing or null).
    static std::optional<EpgReminder> fromJson(const QJsonObject& json);
};
