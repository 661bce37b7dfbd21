#include "shared/widgets/directional_focus.h"

#include <algorithm>
#include <optional>

namespace {

// `from` and a candidate seen along the direction: where each starts and ends ahead, and sideways.
struct Span {
    double start, end;
};

Span ahead(const QRectF& r, DirectionalFocus::Direction d) {
    switch (d) {
    case DirectionalFocus::Direction::Down: return {r.top(), r.bottom()};
    case DirectionalFocus::Direction::Up: return {-r.bottom(), -r.top()};
    case DirectionalFocus::Direction::Right: return {r.left(), r.right()};
    case DirectionalFocus::Direction::Left: return {-r.right(), -r.left()};
    }
    return {};
}

Span sideways(const QRectF& r, DirectionalFocus::Direction d) {
    const bool vertical = d == DirectionalFocus::Direction::Down || d == DirectionalFocus::Direction::Up;
    return vertical ? Span{r.left(), r.right()} : Span{r.top(), r.bottom()};
}

double gap(Span a, Span b) { return std::max({0.0, b.start - a.end, a.start - b.end}); }

} // namespace

std::optional<DirectionalFocus::Direction> DirectionalFocus::fromKey(int key) {
    switch (key) {
    case Qt::Key_Left: return Direction::Left;
    case Qt::Key_Right: return Direction::Right;
    case Qt::Key_Up: return Direction::Up;
    case Qt::Key_Down: return Direction::Down;
    default: return std::nullopt;
    }
}

int DirectionalFocus::choose(const QRectF& from, Direction direction, const QList<QRectF>& candidates) {
    const Span fromAhead = ahead(from, direction);
    const Span fromSide = sideways(from, direction);
    const double fromCentre = (fromAhead.start + fromAhead.end) / 2;
    int best = -1;
    double bestScore = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const Span a = ahead(candidates[i], direction);
        if ((a.start + a.end) / 2 <= fromCentre + 0.5 || a.end <= fromAhead.end + 0.5) continue;
        const double side = gap(fromSide, sideways(candidates[i], direction));
        // One that starts before `from` ends and sits above or below it (a wider card over a side bar's entry,
        // a banner across the window over a toolbar) is reached by the other arrows: taken here, it would win
        // on a step ahead of nothing over the control truly that way.
        if (a.start < fromAhead.end - 0.5 && side > 0.5) continue;
        const double score = std::max(0.0, a.start - fromAhead.end) + 2 * side;
        // Half a pixel apart is as near: the earlier in reading order keeps it.
        if (best < 0 || score < bestScore - 0.5) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}
