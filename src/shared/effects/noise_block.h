#pragma once

#include <QColor>

// One rectangle of the "404" glitch: position and size as fractions of the screen.
struct NoiseBlock {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QColor color;
};
