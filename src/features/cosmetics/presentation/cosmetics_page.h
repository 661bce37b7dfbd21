#pragma once

#include "features/cosmetics/presentation/cosmetic_grid_model.h"
#include "shared/wiring.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class OwnedCosmeticsService;
class ProfileManager;

// One slot of the loadout: the equipped item's name, glyph and colours, or nothing.
struct CosmeticSlot {
    Q_GADGET
    QML_VALUE_TYPE(cosmeticSlot)
    Q_PROPERTY(bool filled MEMBER filled CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT FINAL)
    Q_PROPERTY(bool glyphRegular MEMBER glyphRegular CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> colors MEMBER colors CONSTANT FINAL)
public:
    bool filled = false;
    QString name;
    QString glyph;
    bool glyphRegular = false;
    QList<QColor> colors;
    bool operator==(const CosmeticSlot&) const = default;
};

// The cosmetics screen's state: owned pets, effects and frames (read once per opening), the equipped
// ones, the rarity filter and the three tabs. Toggling waits for the write before it shows the change;
// answers that arrive after the screen has gone are dropped.
class CosmeticsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    // The read failed: the screen shows this text with a retry.
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString rarityFilter READ rarityFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(int petCount READ petCount NOTIFY filterChanged FINAL)
    Q_PROPERTY(int effectCount READ effectCount NOTIFY filterChanged FINAL)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY filterChanged FINAL)
    Q_PROPERTY(CosmeticSlot petSlot READ petSlot NOTIFY equippedChanged FINAL)
    Q_PROPERTY(CosmeticSlot effectSlot READ effectSlot NOTIFY equippedChanged FINAL)
    Q_PROPERTY(CosmeticSlot frameSlot READ frameSlot NOTIFY equippedChanged FINAL)
    Q_PROPERTY(CosmeticGridModel* pets READ pets CONSTANT FINAL)
    Q_PROPERTY(CosmeticGridModel* effects READ effects CONSTANT FINAL)
    Q_PROPERTY(CosmeticGridModel* frames READ frames CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<ProfileManager> profiles;
        std::shared_ptr<OwnedCosmeticsService> owned;
    };

    explicit CosmeticsPage(QObject* parent = nullptr);
    ~CosmeticsPage() override;

    // Tests give their own; `open` takes the application's otherwise, once it has both.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    QString rarityFilter() const { return rarityFilter_; }
    int petCount() const;
    int effectCount() const;
    int frameCount() const;
    CosmeticSlot petSlot() const;
    CosmeticSlot effectSlot() const;
    CosmeticSlot frameSlot() const;
    CosmeticGridModel* pets() { return &pets_; }
    CosmeticGridModel* effects() { return &effects_; }
    CosmeticGridModel* frames() { return &frames_; }
    std::optional<QString> equippedPet() const { return equippedPet_; }
    std::optional<QString> equippedEffect() const { return equippedEffect_; }
    QString equippedFrame() const { return equippedFrame_; }

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    // "all", "common", "rare", "epic" or "legendary".
    Q_INVOKABLE void setRarityFilter(const QString& rarity);
    // kind: "pet", "effect" or "frame". An owned item is equipped or taken off and the result is empty;
    // for an item not owned the result is its locked sheet: name, description, rarityColor.
    Q_INVOKABLE QVariantMap tap(const QString& kind, const QString& itemId);

Q_SIGNALS:
    void loadingChanged();
    void filterChanged();
    void equippedChanged();
    // An equip or take-off could not be saved; the text says which.
    void actionFailed(const QString& message);

private:
    friend class CosmeticsPageTasks;
    void rebuild();

    std::shared_ptr<ProfileManager> profiles_;
    std::shared_ptr<OwnedCosmeticsService> owned_;
    bool loading_ = true;
    bool closed_ = false;
    QString loadError_;
    QString rarityFilter_ = QStringLiteral("all");
    QSet<QString> ownedPets_;
    QSet<QString> ownedEffects_;
    QSet<QString> ownedFrames_;
    std::optional<QString> equippedPet_;
    std::optional<QString> equippedEffect_;
    QString equippedFrame_ = QStringLiteral("none");
    CosmeticGridModel pets_;
    CosmeticGridModel effects_;
    CosmeticGridModel frames_;
};

template <>
CosmeticsPage::Dependencies wiredDependencies<CosmeticsPage>();
