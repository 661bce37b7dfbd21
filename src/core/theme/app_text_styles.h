#pragma once

#include "core/theme/text_style.h"

// Text styles in the user's font with the colours of the current mode, built anew at every call.
class AppTextStyles {
public:
    // The theme manager's family, "Inter" without one.
    static QString fontFamily();
    static TextStyle font(QColor color, int weight, double size);

    static TextStyle displayLarge();
    static TextStyle titleLarge();
    static TextStyle titleMedium();
    static TextStyle bodyLarge();
    static TextStyle bodyMedium();
    static TextStyle bodySmall();
    static TextStyle labelMedium();
};
