/*
 * Turns catalogue items into the ordered cards of one grid and serves them to a Qt list view.
 * `arrange` holds no state: it filters, marks and sorts, and its result is meant for `setCards`,
 * which decides between a full reset and updates of single rows. `data` then answers from the
 * stored cards and adds the look that belongs to the item's rarity. The names given by `roleNames`
 * are what QML delegates bind to.
 */
#include "features/cosmetics/presentation/cosmetic_grid_model.h"

#include "core/gamification/cosmetic_colors.h"
#include "features/cosmetics/presentation/rarity_style.h"

#include <algorithm>

QList<CosmeticGridModel::Card> CosmeticGridModel::arrange(const QList<CosmeticItem>& catalogue, const QString& filter,
                                                          const QSet<QString>& owned,
                                                          const std::optional<QString>& equipped) {
    QList<Card> cards;
    for (const CosmeticItem& item : catalogue) {
        if (filter != QLatin1String("all") && item.rarity != filter) continue;
        cards.append({item, owned.contains(item.id), equipped && *equipped == item.id});
    }
    // Ownership outweighs rarity: an owned epic, an owned common and an unowned legendary come out
    // in that order. The sort must be stable, since equal cards compare the same both ways and
    // only stability keeps their catalogue order.
    std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        if (a.owned != b.owned) return a.owned;
        return RarityStyle::rank(a.item.rarity) > RarityStyle::rank(b.item.rarity);
    });
    return cards;
}

void CosmeticGridModel::setCards(QList<Card> cards) {
    bool sameItems = cards.size() == cards_.size();
    // Ids are compared place by place, so the same items in another order also count as different.
    // Equal sizes, checked first, keep `cards_[i]` in range.
    for (int i = 0; sameItems && i < cards.size(); ++i) sameItems = cards[i].item.id == cards_[i].item.id;
    if (!sameItems) {
        // Read before the swap, because `count()` looks at `cards_`. A reset to as many cards as
        // before stays silent on `countChanged`.
        const int before = count();
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        if (before != count()) Q_EMIT countChanged();
        return;
    }
    // An equip or a take-off keeps the order: only those cards change.
    for (int i = 0; i < cards.size(); ++i) {
        if (cards[i] == cards_[i]) continue;
        cards_[i] = cards[i];
        // Shimmer is listed because it derives from ownership and would otherwise stay stale in
        // the view.
        Q_EMIT dataChanged(index(i), index(i), {OwnedRole, EquippedRole, ShimmerRole});
    }
}

QVariant CosmeticGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Card& card = cards_.at(index.row());
    const CosmeticItem& item = card.item;
    switch (role) {
    case IdRole: return item.id;
    case NameRole: return item.name;
    case GlyphRole: return item.icon.glyph();
    case GlyphRegularRole: return item.icon.isRegular();
    case ColorsRole: return cosmeticColors(item.colors);
    case RarityRole: return item.rarity;
    case DescriptionRole: return item.description;
    case OwnedRole: return card.owned;
    case EquippedRole: return card.equipped;
    case ShimmerRole: return card.owned && item.rarity == QLatin1String("legendary");
    default: break;
    }
    // Reached only by roles that depend on the rarity's look, so the plain item roles skip
    // building a style and its localised label.
    const RarityStyle style = RarityStyle::of(item.rarity);
    switch (role) {
    case RarityColorRole: return style.color;
    case RarityLabelRole: return style.label;
    case RarityGlyphRole: return style.icon.glyph();
    case RarityGlyphRegularRole: return style.icon.isRegular();
    // An invalid colour means no glow; QML gets a real transparent colour instead.
    case GlowColorRole: return style.glow.isValid() ? style.glow : QColor(Qt::transparent);
    case GlowBlurRole: return style.glowBlur;
    case GlowSpreadRole: return style.glowSpread;
    default: return {};
    }
}

QHash<int, QByteArray> CosmeticGridModel::roleNames() const {
    return {{IdRole, "itemId"},
            {NameRole, "name"},
            {GlyphRole, "glyph"},
            {GlyphRegularRole, "glyphRegular"},
            {ColorsRole, "colors"},
            {RarityRole, "rarity"},
            {RarityColorRole, "rarityColor"},
            {RarityLabelRole, "rarityLabel"},
            {RarityGlyphRole, "rarityGlyph"},
            {RarityGlyphRegularRole, "rarityGlyphRegular"},
            {GlowColorRole, "glowColor"},
            {GlowBlurRole, "glowBlur"},
            {GlowSpreadRole, "glowSpread"},
            {DescriptionRole, "description"},
            {OwnedRole, "owned"},
            {EquippedRole, "equipped"},
            {ShimmerRole, "shimmer"}};
}
