#pragma once

#include "core/gamification/rpg_class.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <array>

// The fixed look and matching words of one viewer class. Colours are ARGB; the icon is a Font Awesome
// solid code point; keywords are lower case and matched as substrings of lower-cased category names.
struct RpgClassData {
    RpgClass rpgClass = RpgClass::warrior;
    QString nameKey;
    char32_t icon = 0;
    QRgb color = 0;
    std::array<QRgb, 2> gradient{};
    QString descriptionKey;
    QStringList keywords;

    friend bool operator==(const RpgClassData&, const RpgClassData&) = default;
};
