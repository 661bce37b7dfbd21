/*
 * Turns a list of achievement progress rows into roles that QML delegates read by name. The rows
 * are replaced as a whole through reset(), and data() works each value out on request from the
 * row's progress and the achievement it points to. Secret entries are masked here, in the shown
 * title and description roles.
 */
#include "achievement_list_model.h"

#include "l10n/s.h"
#include "shared/widgets/share_card_generator.h"

void AchievementListModel::reset(QList<Row> rows) {
    // Views drop their delegates and read again, so no row-by-row change has to be announced;
    // count needs its own signal because it is a separate property.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

QList<QColor> AchievementListModel::iconColors(const Achievement& achievement) {
    if (!achievement.gradient.isEmpty()) return achievement.gradientColors();
    QColor faded = achievement.mainColor();
    faded.setAlphaF(0.7f);
    return {achievement.mainColor(), faded};
}

QVariant AchievementListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_.at(index.row());
    const AchievementProgress& p = row.progress;
    // Dereferenced unchecked: a row must carry a non-null achievement.
    const Achievement& a = *p.achievement;
    switch (role) {
    case AchievementRole: return QVariant::fromValue(a);
    case AchievementIdRole: return a.id;
    case ShownTitleRole: return p.isSecret() ? QStringLiteral("???") : a.title;
    case ShownDescriptionRole: return p.isSecret() ? S::of()->secretTrophy() : a.description;
    case UnlockedRole: return p.isUnlocked();
    case SecretRole: return p.isSecret();
    case ProgressRole: return p.progress();
    // Truncates instead of rounding, so a progress of 0.996 reads 99 and not yet 100.
    case PercentRole: return int(p.progress() * 100);
    case CurrentValueRole: return p.currentValue;
    case TargetRole: return a.target;
    case DateTextRole: return row.dateText;
    case ColorRole: return a.mainColor();
    case IconColorsRole: return QVariant::fromValue(iconColors(a));
    case CategoryLabelRole: return achievementCategoryLabel(a.category);
    case CategoryIconRole: return achievementCategoryIconName(a.category);
    }
    return {};
}

QHash<int, QByteArray> AchievementListModel::roleNames() const {
    // Delegates bind to these names, so a changed string breaks QML without a compile error;
    // ColorRole goes out as "tone".
    return {{AchievementRole, "achievement"},   {AchievementIdRole, "achievementId"},
            {ShownTitleRole, "shownTitle"},     {ShownDescriptionRole, "shownDescription"},
            {UnlockedRole, "unlocked"},         {SecretRole, "secret"},
            {ProgressRole, "progress"},         {PercentRole, "percent"},
            {CurrentValueRole, "currentValue"}, {TargetRole, "target"},
            {DateTextRole, "dateText"},         {ColorRole, "tone"},
            {IconColorsRole, "iconColors"},     {CategoryLabelRole, "categoryLabel"},
            {CategoryIconRole, "categoryIcon"}};
}
