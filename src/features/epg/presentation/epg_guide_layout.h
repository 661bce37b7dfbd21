#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Where things stand on the guide's six-hour timeline, 4 px a minute. Positions count real minutes
// from the window start, so a day when the clocks change draws 5 or 7 local hours in the same 1440 px.
namespace epg_guide {

constexpr int kHours = 6;
constexpr int kPixelsPerMinute = 4;
constexpr int kTimelineWidth = kHours * 60 * kPixelsPerMinute; // 1440
constexpr int kMinBlockWidth = 2;
constexpr int kTimeLineMinWidth = 80; // a block wider than this shows its start and end
constexpr int kBellMinWidth = 50;     // a block wider than this shows its reminder bell
constexpr int kNowInset = 100;        // where "go to now" puts the present time

// The start of the local hour that holds `now`, as an instant.
QDateTime windowStart(const QDateTime& now);
// The local hours of the window start and the five hours after it ("14:00", ...).
QStringList hourLabels(const QDateTime& windowStart);
// Whole minutes from the window start to `t` (truncated toward zero), times 4.
qint64 xOf(const QDateTime& windowStart, const QDateTime& t);

struct Placement {
    int left = 0;
    int width = kMinBlockWidth;
    bool operator==(const Placement&) const = default;
};
// Both ends held within the timeline, the width between 2 px and the timeline's.
Placement place(const QDateTime& windowStart, const QDateTime& start, const QDateTime& end);

// The horizontal offset that puts the present time 100 px from the left, held within the scroll range.
int goToNowOffset(const QDateTime& windowStart, const QDateTime& now, int maxOffset);

// "HH:mm" in local time.
QString hoursMinutes(const QDateTime& time);

} // namespace epg_guide
