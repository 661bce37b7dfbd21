#pragma once

// One falling drop of the rainbow: position as fractions of the screen, speed and drift as fractions per tick.
struct RainbowDrop {
    double x = 0;
    double y = 0;
    double speed = 0;
    double size = 0; // px
    int colour = 0;  // index in the rainbow colours
    double drift = 0;
};
