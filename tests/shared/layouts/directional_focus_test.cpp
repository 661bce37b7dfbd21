#include "shared/widgets/directional_focus.h"

#include <gtest/gtest.h>

namespace {

using D = DirectionalFocus::Direction;

// A 3 x 2 grid of 100 x 60 cells, 20 apart, in reading order: 0 1 2 / 3 4 5.
QRectF cell(int i) { return QRectF((i % 3) * 120, (i / 3) * 80, 100, 60); }

TEST(DirectionalFocus, ChoosesTheNearestThatWayKeepingTheLine) {
    const QList<QRectF> grid{cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)};
    const struct {
        const char* what;
        QRectF from;
        D direction;
        QList<QRectF> candidates;
        int expected;
    } cases[] = {
        {"down keeps the column", cell(1), D::Down, grid, 4},
        {"right keeps the row", cell(3), D::Right, grid, 4},
        {"left keeps the row", cell(2), D::Left, grid, 1},
        {"up keeps the column", cell(5), D::Up, grid, 2},
        {"nothing further that way", cell(2), D::Right, grid, -1},
        {"nothing above the first row", cell(0), D::Up, grid, -1},
        // A wide field over a row of small chips: the first chip in reading order, not the nearest centre.
        {"as near: the first in reading order",
         QRectF(0, 0, 400, 40),
         D::Down,
         {QRectF(0, 60, 40, 40), QRectF(50, 60, 40, 40), QRectF(100, 60, 40, 40)},
         0},
        // A control inside the focused card reaches no further: it is not "below" or "right of" it.
        {"a control inside does not count", QRectF(0, 0, 100, 100), D::Right, {QRectF(60, 10, 30, 30)}, -1},
        // The next item of a sidebar wins over page content a little lower but far to the side.
        {"a step sideways costs twice a step ahead",
         QRectF(0, 0, 200, 44),
         D::Down,
         {QRectF(260, 40, 300, 200), QRectF(0, 46, 200, 44)},
         1},
        // A side bar's entry under its profile card, a few pixels wider than the entries beside a scroll bar:
        // the card starts before the entry ends and lies above it, so the page to the right wins, and in a
        // mirrored layout, where the page lies to the left, nothing lies to the right.
        {"a wider card above is not to the right",
         QRectF(8, 280, 196, 44),
         D::Right,
         {QRectF(12, 80, 196, 135), QRectF(233, 138, 330, 44)},
         1},
        {"nor when nothing else is", QRectF(1068, 280, 196, 44), D::Right, {QRectF(1072, 80, 196, 135)}, -1},
        // A banner across the window is above a toolbar's button, not to its left.
        {"a banner across is not to the left",
         QRectF(950, 35, 40, 40),
         D::Left,
         {QRectF(0, 0, 1280, 27), QRectF(233, 85, 67, 40)},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DirectionalFocus::choose(c.from, c.direction, c.candidates), c.expected);
    }
}

TEST(DirectionalFocus, ArrowKeysOnly) {
    EXPECT_EQ(DirectionalFocus::fromKey(Qt::Key_Left), D::Left);
    EXPECT_EQ(DirectionalFocus::fromKey(Qt::Key_Down), D::Down);
    EXPECT_FALSE(DirectionalFocus::fromKey(Qt::Key_Tab).has_value());
}

} // namespace
