#include "shared/effects/vhs_effect_state.h"

#include "shared/effects/effect_random.h"

void VhsEffectState::begin() {
    closeAfter(kLifetime);
    every(kTick, [this] { tick(); });
}

void VhsEffectState::tick() {
    auto& r = random();
    jitterX_ = (r.real() - 0.5) * 6;
    // The frame drawn after the tick decides on its tracking line.
    trackingLine_ = r.real() > 0.6;
    if (trackingLine_) {
        trackingHeight_ = 2 + 4 * r.real();
        trackingY_ = r.real();
    }
}
