#include "features/epg/presentation/epg_guide_layout.h"

#include <algorithm>

namespace epg_guide {

QDateTime windowStart(const QDateTime& now) {
    // Taking the local minutes off the instant (rather than building 'hh:00' as a local time) keeps
    // the right instant in the hour that repeats when the clocks go back.
    const QDateTime local = now.toLocalTime();
    const QTime time = local.time();
    const qint64 intoHour = (qint64(time.minute()) * 60 + time.second()) * 1000 + time.msec();
    return local.addMSecs(-intoHour);
}

QStringList hourLabels(const QDateTime& windowStart) {
    QStringList labels;
    for (int i = 0; i < kHours; ++i)
        labels << windowStart.addSecs(qint64(i) * 3600).toLocalTime().toString(QStringLiteral("HH")) +
                      QStringLiteral(":00");
    return labels;
}

qint64 xOf(const QDateTime& windowStart, const QDateTime& t) {
    return windowStart.msecsTo(t) / 60000 * kPixelsPerMinute;
}

Placement place(const QDateTime& windowStart, const QDateTime& start, const QDateTime& end) {
    const auto held = [](qint64 x) { return int(std::clamp<qint64>(x, 0, kTimelineWidth)); };
    const int left = held(xOf(windowStart, start));
    const int right = held(xOf(windowStart, end));
    return {left, std::clamp(right - left, kMinBlockWidth, kTimelineWidth)};
}

int goToNowOffset(const QDateTime& windowStart, const QDateTime& now, int maxOffset) {
    return int(std::clamp<qint64>(xOf(windowStart, now) - kNowInset, 0, std::max(maxOffset, 0)));
}

QString hoursMinutes(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm")); }

} // namespace epg_guide
