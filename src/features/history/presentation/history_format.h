#pragma once

#include "core/catalogue/activity_log_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class S;

// The texts of the watch history rows.
namespace HistoryFormat {

// How long ago a moment was, by whole minutes, hours, days and weeks; a moment under a minute ago or in
// the future reads "just now", none the empty text.
QString timeAgo(const std::optional<QDateTime>& moment, const QDateTime& now, const S& s);
// 125 -> "2m05s" under an hour, 3725 -> "1h02" from an hour (seconds dropped).
QString duration(qint64 seconds);
// The resume position, then " / " and the duration when it is known and positive.
QString position(qint64 positionSecs, std::optional<qint64> durationSecs);
// Share of the movie watched: 0 without a duration of at least 1 s, at most 1.
double progress(qint64 positionSecs, std::optional<qint64> durationSecs);

} // namespace HistoryFormat

// The texts and day groups of the activity log.
namespace ActivityLogFormat {

// Minutes: "45min", "2h", "2h05".
QString totalTime(qint64 minutes);
// Seconds, in whole minutes: "59min", "1h", "1h05".
QString minutes(qint64 seconds);
// Seconds: "0min", "45min", "1h 05min".
QString durationSecs(qint64 seconds);
// "HH:mm" after today's or yesterday's label, else after the date ("d MMM yyyy") in the interface language.
QString watchedAt(const QDateTime& moment, const QDateTime& now, const S& s);

struct DateGroup {
    QString label;
    QList<ActivityLogEntry> entries;
    bool operator==(const DateGroup&) const = default;
};

// Today, yesterday, this week (from Monday) and earlier, by local calendar date, leaving out empty
// groups; entries keep their order.
QList<DateGroup> groupByDate(const QList<ActivityLogEntry>& entries, const QDateTime& now, const S& s);
// The watched seconds of the entries, a missing value counting as 0.
qint64 groupTotalSeconds(const QList<ActivityLogEntry>& entries);
// The colour of a content type ("live" red, "vod" blue, "series" violet); empty for any other type,
// which is drawn in the muted text colour.
QString typeColor(const QString& type);
// The badge text of a content type, "?" for an unknown one.
QString typeLabel(const QString& type, const S& s);

} // namespace ActivityLogFormat
