#pragma once

#include <QString>

class EffectRandom;

// One column of the falling glyphs. `y` is the baseline of the head glyph (negative while above the top);
// the others sit 16 px apart above it. `glyphs` holds one character per glyph, head first.
class RainColumn {
public:
    static constexpr double kGlyphStep = 16;
    // The 70 characters the glyphs are drawn from.
    static const QString kGlyphSet;

    double x = 0;     // left edge, px
    double speed = 0; // px per tick
    double screenHeight = 0;
    int length = 0;
    double y = 0;
    QString glyphs;

    // Falls one step; once its last glyph has left the bottom it starts again up to half a screen above the
    // top. Then it grows to `length` glyphs and two random places take new glyphs.
    void tick(EffectRandom& random);
};
