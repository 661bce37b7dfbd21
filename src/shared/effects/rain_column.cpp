/*
 * Advances one column per tick, taking its restart height and its glyphs from the generator it is
 * handed.
 */
#include "shared/effects/rain_column.h"

#include "shared/effects/effect_random.h"

const QString RainColumn::kGlyphSet = QStringLiteral(u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミ"
                                                     u"ムメモヤユヨラリルレロワヲン0123456789ABCDEF<>{}[];:");

void RainColumn::tick(EffectRandom& random) {
    y += speed;
    // With 10 glyphs on an 800 px screen, the head must pass 960 before the column restarts.
    if (y - kGlyphStep * length > screenHeight) y = -(random.real() * screenHeight * 0.5);
    const int set = static_cast<int>(kGlyphSet.size());
    while (glyphs.size() < length) glyphs.append(kGlyphSet.at(random.below(set)));
    for (int i = 0; i < 2 && !glyphs.isEmpty(); ++i) {
        const int place = random.below(static_cast<int>(glyphs.size()));
        glyphs[place] = kGlyphSet.at(random.below(set));
    }
}
