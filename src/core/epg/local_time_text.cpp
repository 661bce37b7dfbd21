/*
 * Converts instants to local wall-clock text and back. Writing takes the fields of the local time
 * and zero-pads them. Reading matches one pattern, lays the fields out as milliseconds as if they
 * were UTC, then subtracts an offset: the one in the text, or the one localToInstant finds in the
 * zone rules around that day.
 */
#include "core/epg/local_time_text.h"

#include <QRegularExpression>

namespace {

constexpr qint64 kDayMs = 86'400'000;

int offsetAt(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc(); }

// The instant of a local wall-clock time given as milliseconds on a UTC scale.
qint64 localToInstant(qint64 wallMs) {
    // Offsets in force a day either side cover both sides of any change of that day.
    const int before = offsetAt(wallMs - kDayMs);
    const int after = offsetAt(wallMs + kDayMs);
    std::optional<qint64> first;
    for (const int offset : {before, after}) {
        const qint64 candidate = wallMs - qint64(offset) * 1000;
        // A candidate counts only if the offset it was made with is in force at that instant.
        // Where clocks go from +2 h to +1 h at 01:00 UTC, 02:30 gives 00:30 and 01:30 UTC; both
        // pass and the earlier is kept.
        if (offsetAt(candidate) == offset && (!first || candidate < *first)) first = candidate;
    }
    // No candidate passes in a skipped hour. With +1 h becoming +2 h at 01:00 UTC, 02:30 falls
    // back to 01:30 UTC, which format writes as 03:30.
    return first ? *first : wallMs - qint64(before) * 1000;
}

QString pad(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

namespace local_time_text {

QString format(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const int year = d.year();
    // The sign is added apart from the padding, so -5 becomes "-000005" and 12025 becomes
    // "+012025".
    const QString yearText = (year >= 0 && year <= 9999)
                                 ? pad(year, 4)
                                 : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(qAbs(qint64(year)), 6);
    return yearText + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') + pad(d.day(), 2) + QLatin1Char('T') +
           pad(t.hour(), 2) + QLatin1Char(':') + pad(t.minute(), 2) + QLatin1Char(':') + pad(t.second(), 2) +
           QLatin1Char('.') + pad(t.msec(), 3);
}

std::optional<QDateTime> parse(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]\d{6}|\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
                       R"((Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Digits past the third are cut, not rounded, and short fractions are filled on the right:
    // ".5" is 500 ms.
    const int msec = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();

    const QString zone = m.captured(8);
    if (zone.isEmpty()) return QDateTime::fromMSecsSinceEpoch(localToInstant(wallMs));
    qint64 offsetSecs = 0;
    if (zone != QLatin1String("Z")) {
        // Without the colon, "+05:30" and "+0530" both give 19800 s; the sign is applied last so
        // that it covers the minutes too.
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        offsetSecs = digits.left(2).toInt() * 3600 + (digits.size() > 2 ? digits.mid(2).toInt() * 60 : 0);
        if (zone.startsWith(QLatin1Char('-'))) offsetSecs = -offsetSecs;
    }
    return QDateTime::fromMSecsSinceEpoch(wallMs - offsetSecs * 1000);
}

} // namespace local_time_text
