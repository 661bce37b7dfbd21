#pragma once

#include "core/gamification/cosmetic_presets.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One tab of the cosmetics screen: the catalogue items that pass the rarity filter, owned ones first,
// then rarest first, ties in catalogue order.
class CosmeticGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the cosmetics page")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        GlyphRole,
        GlyphRegularRole,
        ColorsRole,
        RarityRole,
        RarityColorRole,
        RarityLabelRole,
        RarityGlyphRole,
        RarityGlyphRegularRole,
        GlowColorRole,
        GlowBlurRole,
        GlowSpreadRole,
        DescriptionRole,
        OwnedRole,
        EquippedRole,
        ShimmerRole
    };

    struct Card {
        CosmeticItem item;
        bool owned = false;
        bool equipped = false;
        bool operator==(const Card&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    // The cards of `catalogue` for this filter ("all" or a rarity), owned set and equipped id.
    static QList<Card> arrange(const QList<CosmeticItem>& catalogue, const QString& filter, const QSet<QString>& owned,
                               const std::optional<QString>& equipped);
    void setCards(QList<Card> cards);

    int count() const { return int(cards_.size()); }
    const Card& at(int row) const { return cards_.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Card> cards_;
};
