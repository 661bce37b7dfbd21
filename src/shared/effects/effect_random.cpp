/*
 * Turns real draws into bounded whole numbers and supplies a generator seeded from the system.
 */
#include "shared/effects/effect_random.h"

#include <QRandomGenerator>

#include <algorithm>

int EffectRandom::below(int bound) {
    // A bound of 1 or less gives 0 without using up a draw.
    if (bound <= 1) return 0;
    return std::clamp(static_cast<int>(real() * bound), 0, bound - 1);
}

namespace {

class SystemSeededRandom final : public EffectRandom {
public:
    double real() override { return generator_.generateDouble(); }

private:
    QRandomGenerator generator_ = QRandomGenerator::securelySeeded();
};

} // namespace

std::unique_ptr<EffectRandom> EffectRandom::unseeded() { return std::make_unique<SystemSeededRandom>(); }
