#pragma once

#include "core/gamification/cosmetic_presets.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// The eight groups of the achievement catalogue, in display order.
enum class AchievementCategory { watching, marathon, explorer, genre, social, collector, special, easterEgg };

// The French label ("Visionnage", ...), the Material icon code point and the text form
// ("AchievementCategory.watching") of a category.
QString achievementCategoryLabel(AchievementCategory category);
char32_t achievementCategoryIcon(AchievementCategory category);
QString achievementCategoryName(AchievementCategory category);

// One entry of the fixed achievement catalogue. A plain value; QML reads it through the properties
// (the unlock notice is drawn from one).
struct Achievement {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString glyph READ glyph CONSTANT)
    // "solid", "regular" or "brands": which Font Awesome face draws the glyph.
    Q_PROPERTY(QString glyphStyle READ glyphStyle CONSTANT)
    Q_PROPERTY(QColor color READ mainColor CONSTANT)
    Q_PROPERTY(QList<QColor> gradient READ gradientColors CONSTANT FINAL)
    Q_PROPERTY(QColor accent READ accentColor CONSTANT)
    Q_PROPERTY(int target MEMBER target)
    Q_PROPERTY(bool hidden MEMBER hidden)

public:
    QString id;
    QString title;
    QString description;
    CosmeticIcon icon;
    quint32 color = 0;       // ARGB
    QList<quint32> gradient; // ARGB, badge order; empty when the entry has none
    AchievementCategory category = AchievementCategory::watching;
    int target = 1;
    bool hidden = false;

    QString glyph() const { return icon.glyph(); }
    QString glyphStyle() const;
    QColor mainColor() const { return QColor::fromRgba(color); }
    QList<QColor> gradientColors() const;
    // The colour a notice is lit in: the gradient's first colour, else the entry's colour.
    quint32 accentArgb() const { return gradient.isEmpty() ? color : gradient.first(); }
    QColor accentColor() const { return QColor::fromRgba(accentArgb()); }

    bool operator==(const Achievement&) const = default;
};

Q_DECLARE_METATYPE(Achievement)
