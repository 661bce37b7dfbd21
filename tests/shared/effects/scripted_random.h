/*
 * Replaces chance with a fixed script of draws, so that tests can work out the exact values an
 * effect must reach; always() is the script of a single value.
 */
#pragma once

#include "shared/effects/effect_random.h"

#include <vector>

// Hands out the given draws in turn, over and over.
class ScriptedRandom final : public EffectRandom {
public:
    explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    double real() override {
        // The script must hold at least one draw, as the remainder is taken by its length.
        const double value = draws_[next_ % draws_.size()];
        ++next_;
        return value;
    }
    // Counts all the draws handed out, going on past the length of the script.
    size_t taken() const { return next_; }

private:
    std::vector<double> draws_;
    size_t next_ = 0;
};

inline std::unique_ptr<EffectRandom> always(double value) {
    return std::make_unique<ScriptedRandom>(std::vector{value});
}
