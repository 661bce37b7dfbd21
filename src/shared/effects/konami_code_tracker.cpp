/*
 * Matches directions against a fixed sequence by keeping only the index of the next expected step.
 */
#include "shared/effects/konami_code_tracker.h"

#include <array>

namespace {

const std::array<QLatin1String, KonamiCodeTracker::kSteps> kSequence = {
    QLatin1String("up"),   QLatin1String("up"),    QLatin1String("down"), QLatin1String("down"),
    QLatin1String("left"), QLatin1String("right"), QLatin1String("left"), QLatin1String("right")};

} // namespace

bool KonamiCodeTracker::input(const QString& direction) {
    if (direction == kSequence[static_cast<size_t>(position_)]) {
        // Going back to 0 on the last step keeps the index inside the sequence.
        if (position_ + 1 == kSteps) {
            setPosition(0);
            return true;
        }
        setPosition(position_ + 1);
        return false;
    }
    setPosition(direction == QLatin1String("up") ? 1 : 0);
    return false;
}

void KonamiCodeTracker::setPosition(int position) {
    // A wrong direction at position 0 changes nothing, so no signal is sent.
    if (position_ == position) return;
    position_ = position;
    Q_EMIT positionChanged();
}
