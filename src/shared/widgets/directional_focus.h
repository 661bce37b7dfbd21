#pragma once

#include <QList>
#include <QRectF>

#include <optional>

// Which control an arrow key moves the focus to, from where the controls are drawn.
class DirectionalFocus {
public:
    enum class Direction { Left, Right, Up, Down };

    // The arrow key's direction, or nothing for another key.
    static std::optional<Direction> fromKey(int key);

    // Index of the candidate the focus moves to from `from`, or -1 when none lies that way. Only a
    // candidate whose centre lies beyond `from`'s centre and that reaches further than `from` counts, and of
    // those that start before `from` ends, only one beside it (not above or below).
    // The nearest wins, a step sideways counting twice a step ahead, so a row or column keeps its line;
    // of candidates as near, the first (the caller passes them in reading order).
    static int choose(const QRectF& from, Direction direction, const QList<QRectF>& candidates);
};
