/*
 * Turns times, lengths and content types into the short texts of the watch history and the
 * activity log, and sorts log entries into day groups. The functions keep no state: the current
 * moment and the translations come in as arguments. Lengths use whole-number division, so a
 * leftover part is dropped, not rounded. The activity log compares local calendar dates, whereas
 * timeAgo counts elapsed seconds.
 */
#include "features/history/presentation/history_format.h"

#include "l10n/date_format.h"
#include "l10n/s.h"

#include <algorithm>

namespace {

// Remainders of the formats below are never negative.
qint64 floorMod(qint64 value, qint64 divisor) {
    // The % operator takes the sign of the value: -5 % 60 is -5, which becomes 55 here.
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// Pads to at least two digits: 5 gives "05", and 125 stays "125".
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The order matters: groupByDate uses these values as indexes into its array of groups.
enum class Day { today, yesterday, thisWeek, earlier };

// Calendar dates, never steps of 24 hours: a day where the clocks change is 23 or 25 hours long.
Day dayOf(const QDateTime& moment, const QDate& today) {
    const QDate day = moment.toLocalTime().date();
    if (day == today) return Day::today;
    if (day == today.addDays(-1)) return Day::yesterday;
    // The bound is this week's Monday: on a Wednesday (day 3) it lies 2 days back. On a Monday it
    // is today itself, so the Saturday before counts as earlier. A date after today passes this
    // test too.
    if (day >= today.addDays(-(today.dayOfWeek() - 1))) return Day::thisWeek;
    return Day::earlier;
}

} // namespace

namespace HistoryFormat {

QString timeAgo(const std::optional<QDateTime>& moment, const QDateTime& now, const S& s) {
    if (!moment || !moment->isValid()) return {};
    const qint64 seconds = moment->secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1) return s.timeAgoJustNow();
    if (minutes < 60) return s.timeAgoMinutes(int(minutes));
    const qint64 hours = seconds / 3600;
    if (hours < 24) return s.timeAgoHours(int(hours));
    // Spans of 24 hours, not calendar days: 30 hours ago gives 1 and reads as yesterday, while 20
    // hours ago was answered in hours above, even if it fell on the previous date.
    const qint64 days = seconds / 86400;
    if (days == 1) return s.timeAgoYesterday();
    if (days < 7) return s.timeAgoDays(int(days));
    // Weeks are the largest unit: 13 days give 1, 70 days give 10.
    return s.timeAgoWeeks(int(days / 7));
}

QString duration(qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = floorMod(seconds, 3600) / 60;
    const qint64 s = floorMod(seconds, 60);
    if (h < 1) return QString::number(m) + QLatin1Char('m') + twoDigits(s) + QLatin1Char('s');
    return QString::number(h) + QLatin1Char('h') + twoDigits(m);
}

QString position(qint64 positionSecs, std::optional<qint64> durationSecs) {
    QString text = duration(positionSecs);
    if (durationSecs && *durationSecs > 0) text += QStringLiteral(" / ") + duration(*durationSecs);
    return text;
}

double progress(qint64 positionSecs, std::optional<qint64> durationSecs) {
    // Also keeps the division below away from zero.
    if (!durationSecs || *durationSecs < 1) return 0.0;
    // A position past the end gives 1 and a negative one gives 0.
    return std::clamp(double(positionSecs) / double(*durationSecs), 0.0, 1.0);
}

} // namespace HistoryFormat

namespace ActivityLogFormat {

QString totalTime(qint64 minutes) {
    if (minutes < 60) return QString::number(minutes) + QStringLiteral("min");
    const qint64 h = minutes / 60;
    const qint64 r = floorMod(minutes, 60);
    if (r == 0) return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QLatin1Char('h') + twoDigits(r);
}

QString minutes(qint64 seconds) {
    const qint64 m = seconds / 60;
    if (m < 60) return QString::number(m) + QStringLiteral("min");
    const qint64 h = seconds / 3600;
    // The minutes left after the full hours: 3900 s is 65 minutes and 1 hour, so 5 remain.
    const qint64 r = m - 60 * h;
    if (r == 0) return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QLatin1Char('h') + twoDigits(r);
}

QString durationSecs(qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = floorMod(seconds, 3600) / 60;
    if (h < 1) return QString::number(m) + QStringLiteral("min");
    return QString::number(h) + QStringLiteral("h ") + twoDigits(m) + QStringLiteral("min");
}

QString watchedAt(const QDateTime& moment, const QDateTime& now, const S& s) {
    // Converted before the date is read, since the day can differ between zones: 23:30 UTC is
    // already the next day at UTC+2.
    const QDateTime local = moment.toLocalTime();
    const QString time = local.time().toString(QStringLiteral("HH:mm"));
    const QDate today = now.toLocalTime().date();
    if (local.date() == today) return s.today() + QLatin1Char(' ') + time;
    if (local.date() == today.addDays(-1)) return s.timeAgoYesterday() + QLatin1Char(' ') + time;
    return formatLocalDate(local.date(), QStringLiteral("d MMM yyyy"), s.localeName()) + QLatin1Char(' ') + time;
}

QList<DateGroup> groupByDate(const QList<ActivityLogEntry>& entries, const QDateTime& now, const S& s) {
    // Same order as the Day values, which index this array; it is also the order of the groups in
    // the result.
    DateGroup groups[4] = {{s.today(), {}}, {s.timeAgoYesterday(), {}}, {s.thisWeek(), {}}, {s.earlier(), {}}};
    const QDate today = now.toLocalTime().date();
    for (const ActivityLogEntry& entry : entries) groups[int(dayOf(entry.watchedAt, today))].entries.append(entry);
    QList<DateGroup> out;
    // The reference is not const, so the move below can take over the entries instead of copying
    // them.
    for (auto& group : groups)
        if (!group.entries.isEmpty()) out.append(std::move(group));
    return out;
}

qint64 groupTotalSeconds(const QList<ActivityLogEntry>& entries) {
    qint64 total = 0;
    for (const ActivityLogEntry& entry : entries) total += entry.watchedSecs.value_or(0);
    return total;
}

QString typeColor(const QString& type) {
    if (type == QLatin1String("live")) return QStringLiteral("#FF5C5C");
    if (type == QLatin1String("vod")) return QStringLiteral("#4A9EFF");
    if (type == QLatin1String("series")) return QStringLiteral("#8B5CF6");
    return {};
}

QString typeLabel(const QString& type, const S& s) {
    if (type == QLatin1String("live")) return s.filterLive();
    if (type == QLatin1String("vod")) return s.filterMovies();
    if (type == QLatin1String("series")) return s.filterSeries();
    return QStringLiteral("?");
}

} // namespace ActivityLogFormat
