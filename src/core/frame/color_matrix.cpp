/*
 * Builds, chains and applies colour matrices stored row by row, so the entry for a row and column
 * sits at row * 5 + col.
 */
#include "core/frame/color_matrix.h"

#include <algorithm>

namespace ColorMatrices {

ColorMatrix nightVision() { return {0.3, 0, 0, 0, 0, 0, 0.05, 0, 0, 0, 0, 0, 0.05, 0, 0, 0, 0, 0, 1, 0}; }

ColorMatrix identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

ColorMatrix compose(const ColorMatrix& outer, const ColorMatrix& inner) {
    ColorMatrix r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += outer[row * 5 + k] * inner[k * 5 + col];
            r[row * 5 + col] = sum;
        }
        // The inner offset goes through the outer coefficients before the outer offset is added:
        // an outer red row of 0.5 and offset 10 over an inner red offset of 20 gives 10 + 0.5 * 20
        // = 20.
        double offset = outer[row * 5 + 4];
        for (int k = 0; k < 4; ++k) offset += outer[row * 5 + k] * inner[k * 5 + 4];
        r[row * 5 + 4] = offset;
    }
    return r;
}

std::array<double, 4> apply(const ColorMatrix& m, const std::array<double, 4>& c) {
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row) {
        double v = m[row * 5 + 4];
        for (int k = 0; k < 4; ++k) v += m[row * 5 + k] * c[k];
        // Clamping happens only here, so a composed matrix can differ from two calls in a row when
        // the first result leaves the range.
        out[row] = std::clamp(v, 0.0, 255.0);
    }
    return out;
}

} // namespace ColorMatrices
