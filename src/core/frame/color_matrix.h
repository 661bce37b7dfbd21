#pragma once

#include <array>

// A 4 x 5 colour matrix (rows red, green, blue, alpha; columns red, green, blue, alpha, offset), offsets in
// 0..255 units, applied to unpremultiplied colours.
using ColorMatrix = std::array<double, 20>;

namespace ColorMatrices {

// Red kept at 30 %, green and blue at 5 %, alpha unchanged.
ColorMatrix nightVision();
ColorMatrix identity();
// The matrix that applies `inner` first, then `outer` to its result.
ColorMatrix compose(const ColorMatrix& outer, const ColorMatrix& inner);
// One colour (components 0..255) through a matrix, clamped to 0..255.
std::array<double, 4> apply(const ColorMatrix& m, const std::array<double, 4>& rgba);

} // namespace ColorMatrices
