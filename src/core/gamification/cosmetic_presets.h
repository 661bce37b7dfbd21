#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A Font Awesome glyph: the style picks the font file, the code point the glyph.
struct CosmeticIcon {
    enum class Style { Solid, Regular, Brands };
    Style style = Style::Solid;
    char32_t codePoint = 0;

    QString glyph() const { return QString::fromUcs4(&codePoint, 1); }
    bool isRegular() const { return style == Style::Regular; }
    bool operator==(const CosmeticIcon&) const = default;
};

inline constexpr CosmeticIcon faSolid(char32_t cp) { return {CosmeticIcon::Style::Solid, cp}; }
inline constexpr CosmeticIcon faRegular(char32_t cp) { return {CosmeticIcon::Style::Regular, cp}; }
inline constexpr CosmeticIcon faBrands(char32_t cp) { return {CosmeticIcon::Style::Brands, cp}; }

// One avatar of the profile and of sub-profiles. Colours are ARGB, drawn top-left to bottom-right.
struct AvatarPreset {
    QString id;
    QString emoji;
    QList<quint32> colors;
    QString name;
    QString category;
    int requiredLevel = 0;
    QString unlockHint;
    CosmeticIcon icon;

    bool operator==(const AvatarPreset&) const = default;
};

// A level frame: the ring drawn around the avatar once the user level reaches it.
struct ProfileFrame {
    QString id;
    QString name;
    QList<quint32> colors;
    int requiredLevel = 0;
    double glow = 0.0; // 0 means no glow

    bool operator==(const ProfileFrame&) const = default;
};

// The fields shared by the owned cosmetics (frames, effects, pets), unlocked by a reward grant.
struct CosmeticItem {
    QString id;
    CosmeticIcon icon;
    QList<quint32> colors;
    QString name;
    QString rarity; // "common", "rare", "epic", "legendary"
    QString description;

    bool operator==(const CosmeticItem&) const = default;
};

struct FramePreset : CosmeticItem {};
struct EffectPreset : CosmeticItem {};
struct PetPreset : CosmeticItem {};
