#pragma once

#include <memory>

// The draws of one effect. Each showing has its own generator, seeded from the system, so no two look alike;
// tests hand in a scripted one.
class EffectRandom {
public:
    virtual ~EffectRandom() = default;

    // From 0 (included) to 1 (excluded).
    virtual double real() = 0;
    // From 0 to bound - 1, taken from one real draw.
    int below(int bound);

    static std::unique_ptr<EffectRandom> unseeded();
};
