/*
 * Works out the size of the snow picture and fills it with random greys.
 */
#include "shared/effects/static_noise.h"

#include "shared/effects/effect_random.h"

#include <cmath>

namespace StaticNoise {

QSize cellsFor(QSizeF area) {
    // Rounded up so a partial cell still gets a pixel: 10 x 9 px needs 3 x 3 cells.
    return QSize(std::max(0, static_cast<int>(std::ceil(area.width() / kCell))),
                 std::max(0, static_cast<int>(std::ceil(area.height() / kCell))));
}

void fill(QImage& cells, EffectRandom& random) {
    for (int y = 0; y < cells.height(); ++y) {
        // Pixels are written as 32-bit values, so the image must have a 32-bit format.
        auto* line = reinterpret_cast<QRgb*>(cells.scanLine(y));
        for (int x = 0; x < cells.width(); ++x) {
            const double r = random.real();
            line[x] = r < 0.33   ? qRgb(0, 0, 0)
                      : r < 0.5  ? qRgb(0x40, 0x40, 0x40)
                      : r < 0.75 ? qRgb(0x80, 0x80, 0x80)
                                 : qRgb(0xFF, 0xFF, 0xFF);
        }
    }
}

} // namespace StaticNoise
