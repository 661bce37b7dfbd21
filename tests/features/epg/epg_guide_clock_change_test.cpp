/*
 * Checks where the guide's six-hour header and programme blocks fall on days when the clocks
 * change inside the window. windowStart turns the opening time into an instant. Labels, positions
 * and widths are then measured from that instant at 4 px a real minute, so a skipped or repeated
 * local hour shifts what follows it.
 */
#include "features/epg/presentation/epg_guide_layout.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Run under TZ=Europe/Paris: the window counts real minutes across the clock changes of 2025.
TEST(EpgGuideClockChange, HeaderShowsLocalHoursAndBlocksFollowRealMinutes) {
    struct Case {
        const char* name;
        QDateTime opened;
        QStringList header;
        QDateTime programmeStart, programmeEnd; // a local 03:00 to 04:00
        int left, width;
    };
    const QDate spring(2025, 3, 30), autumn(2025, 10, 26);
    // Local 03:00 is one real hour after 01:00 in spring, 60 * 4 = 240 px, but three in autumn,
    // 180 * 4 = 720 px, because 02:00 comes twice.
    const std::vector<Case> cases{
        {"clocks go forward",
         QDateTime(spring, QTime(1, 37)),
         {"01:00", "03:00", "04:00", "05:00", "06:00", "07:00"},
         QDateTime(spring, QTime(3, 0)),
         QDateTime(spring, QTime(4, 0)),
         240,
         240},
        {"clocks go back",
         QDateTime(autumn, QTime(1, 37)),
         {"01:00", "02:00", "02:00", "03:00", "04:00", "05:00"},
         QDateTime(autumn, QTime(3, 0)),
         QDateTime(autumn, QTime(4, 0)),
         720,
         240},
    };
    // In another zone the local times below would mean other instants. Noon on the spring date
    // must be UTC+2, 7200 s.
    ASSERT_EQ(QDateTime(spring, QTime(12, 0)).offsetFromUtc(), 7200) << "needs TZ=Europe/Paris";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime start = epg_guide::windowStart(c.opened);
        EXPECT_EQ(start.toMSecsSinceEpoch(), QDateTime(c.opened.date(), QTime(1, 0)).toMSecsSinceEpoch());
        EXPECT_EQ(epg_guide::hourLabels(start), c.header);
        EXPECT_EQ(epg_guide::xOf(start, c.opened), 37 * 4);
        const auto placed = epg_guide::place(start, c.programmeStart, c.programmeEnd);
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.width, c.width);
    }
}

// Opened in the second 02:xx of the autumn change, the window starts at that 02:00 (UTC+1), not at
// the first one an hour earlier.
TEST(EpgGuideClockChange, RepeatedHourStartsAtItsOwnInstant) {
    // The explicit +01:00 picks the later of the two 02:37s.
    const QDateTime second = QDateTime::fromString("2025-10-26T02:37:00+01:00", Qt::ISODate);
    const QDateTime start = epg_guide::windowStart(second);
    EXPECT_EQ(start.secsTo(second), 37 * 60);
    EXPECT_EQ(epg_guide::hourLabels(start).first(), "02:00");
}
