/*
 * Supplies the display side of achievements: the label, icon and name of a category come from one
 * shared table, while an entry's icon style and gradient are converted for QML.
 */
#include "core/gamification/achievement.h"

namespace {

struct CategoryLook {
    const char* name;
    const char* label;
    char32_t icon;
};

const CategoryLook& lookOf(AchievementCategory category) {
    // Rows follow the order of AchievementCategory, because the enum value is the row index:
    // explorer is 2 and gets "Explorateur". A new category needs its row at the same position.
    static const CategoryLook looks[] = {
        {"watching", "Visionnage", 0xE4CE},  {"marathon", "Marathon", 0xE392},
        {"explorer", "Explorateur", 0xE248}, {"genre", "Genres", 0xE40F},
        {"social", "Social", 0xE488},        {"collector", "Collectionneur", 0xE17B},
        {"special", "Spécial", 0xE0B7},      {"easterEgg", "Easter Eggs", 0xF04F7},
    };
    return looks[static_cast<int>(category)];
}

} // namespace

QString achievementCategoryLabel(AchievementCategory category) { return QString::fromUtf8(lookOf(category).label); }

char32_t achievementCategoryIcon(AchievementCategory category) { return lookOf(category).icon; }

QString achievementCategoryName(AchievementCategory category) {
    return QStringLiteral("AchievementCategory.") + QLatin1String(lookOf(category).name);
}

QString Achievement::glyphStyle() const {
    switch (icon.style) {
    case CosmeticIcon::Style::Regular: return QStringLiteral("regular");
    case CosmeticIcon::Style::Brands: return QStringLiteral("brands");
    case CosmeticIcon::Style::Solid: break;
    }
    return QStringLiteral("solid");
}

QList<QColor> Achievement::gradientColors() const {
    QList<QColor> colors;
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
    for (quint32 c : gradient) colors.append(QColor::fromRgba(c));
    return colors;
}
