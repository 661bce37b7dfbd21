/*
 * Moves the rolling bar, the brightness and the text blink on each tick, and fills the snow from
 * the same generator.
 */
#include "shared/effects/tv_static_effect_state.h"

#include "shared/effects/effect_random.h"
#include "shared/effects/static_noise.h"

void TvStaticEffectState::begin() {
    closeAfter(kLifetime);
    every(kTick, [this] { tick(); });
}

void TvStaticEffectState::tick() {
    auto& r = random();
    ++frameCount_;
    rollPosition_ += 0.02 + 0.01 * r.real();
    // At 0.02 to 0.03 a tick, a pass from -0.1 takes roughly 45 to 65 ticks.
    if (rollPosition_ > 1.2) rollPosition_ = -0.1;
    brightness_ = 0.85 + 0.15 * r.real();
    if (frameCount_ % kTextBlinkFrames == 0) showSignalText_ = !showSignalText_;
}

void TvStaticEffectState::paintNoise(QImage& cells) { StaticNoise::fill(cells, random()); }
