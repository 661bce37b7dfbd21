#pragma once

#include <QImage>
#include <QSize>

class EffectRandom;

// The snow of the TV static: one pixel per 4 x 4 px cell, so a full window is ceil(w / 4) x ceil(h / 4)
// pixels drawn scaled up without smoothing, one picture per frame instead of one rectangle per cell.
namespace StaticNoise {

constexpr int kCell = 4;

QSize cellsFor(QSizeF area);
// Gives every pixel of `cells` (RGB32) a draw: below 0.33 black, below 0.5 dark grey, below 0.75 grey,
// else white.
void fill(QImage& cells, EffectRandom& random);

} // namespace StaticNoise
