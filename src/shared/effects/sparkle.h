#pragma once

// One sparkle of the logo spin: centre as fractions of the screen, size in px, life from 1 down to 0.
struct Sparkle {
    double x = 0;
    double y = 0;
    double size = 0;
    double baseOpacity = 0;
    double rotation = 0; // radians
    int colour = 0;      // index in the sparkle colours
    double life = 1;
};
