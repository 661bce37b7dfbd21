/*
 * Keeps what the cosmetics screen shows and carries it between the profile, the owned items and
 * three grid models. `open` starts a coroutine that reads the owned ids and the equipped items;
 * `tap` starts one that writes a change. Both change the page only after their waits, then call
 * `rebuild` and signal. They hold the page through a QPointer and ask `gone` before touching it,
 * since it can be closed or destroyed while they wait.
 */
#include "features/cosmetics/presentation/cosmetics_page.h"

#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/gamification/cosmetic_colors.h"
#include "core/gamification/effect_catalog.h"
#include "core/gamification/frame_catalog.h"
#include "core/gamification/pet_catalog.h"
#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/profile_manager.h"
#include "features/cosmetics/presentation/rarity_style.h"
#include "l10n/s.h"

#include <QPointer>

namespace {

template <typename Preset>
QList<CosmeticItem> itemsOf(const QList<Preset>& presets) {
    // The range constructor converts each preset to a CosmeticItem, so one model and one set of
    // helpers serve whatever preset type a catalogue has.
    return QList<CosmeticItem>(presets.begin(), presets.end());
}

// Any kind other than "pet" or "effect" means frames. `tap` and `toggle` fall through the same
// way, and the three must stay in step.
QList<CosmeticItem> catalogueOf(const QString& kind) {
    if (kind == QLatin1String("pet")) return itemsOf(PetCatalog::pets());
    if (kind == QLatin1String("effect")) return itemsOf(EffectCatalog::effects());
    return itemsOf(FrameCatalog::frames());
}

// Counts with the same filter rule as `arrange` and ignores ownership, so the number on a tab
// equals the cards in its grid.
int countFor(const QList<CosmeticItem>& catalogue, const QString& filter) {
    if (filter == QLatin1String("all")) return int(catalogue.size());
    return int(
        std::count_if(catalogue.begin(), catalogue.end(), [&](const CosmeticItem& i) { return i.rarity == filter; }));
}

CosmeticSlot slotOf(const CosmeticItem* item) {
    // Nothing equipped gives a default slot, whose `filled` is false.
    if (!item) return {};
    return {true, item->name, item->icon.glyph(), item->icon.isRegular(), cosmeticColorList(item->colors)};
}

QSet<QString> setOf(const QStringList& ids) { return QSet<QString>(ids.begin(), ids.end()); }

} // namespace

class CosmeticsPageTasks {
public:
    using Page = QPointer<CosmeticsPage>;
    // The null test comes first: a QPointer turns null when its object is destroyed, and `closed_`
    // may be read only on a living page.
    static bool gone(const Page& page) { return !page || page->closed_; }

    // The services come in by value, so the coroutine keeps them alive even if the page goes away
    // during a wait.
    static QCoro::Task<> load(Page page, std::shared_ptr<ProfileManager> profiles,
                              std::shared_ptr<OwnedCosmeticsService> owned) {
        // Answers gather in locals first, so a failure halfway leaves the page's owned sets and
        // equipped items untouched. The first failing read skips the rest.
        UserProfile profile;
        QStringList pets, effects, frames;
        std::exception_ptr error;
        try {
            profile = profiles->getProfile();
            pets = co_await owned->getOwnedIds(QStringLiteral("pet"));
            effects = co_await owned->getOwnedIds(QStringLiteral("effect"));
            frames = co_await owned->getOwnedIds(QStringLiteral("frame"));
        } catch (...) { error = std::current_exception(); }
        if (gone(page)) co_return;
        // Loading ends on success and failure alike; `loadError_` tells the two apart.
        page->loading_ = false;
        if (error) {
            page->loadError_ = shownFailureText(QStringLiteral("[Cosmetics] Owned items not read"), error);
            Q_EMIT page->loadingChanged();
            co_return;
        }
        page->ownedPets_ = setOf(pets);
        page->ownedEffects_ = setOf(effects);
        page->ownedFrames_ = setOf(frames);
        page->equippedPet_ = profile.petId;
        page->equippedEffect_ = profile.effectId;
        page->equippedFrame_ = profile.frameId;
        // The grids are brought up to date before the signals go out, so a listener that reads the
        // models finds the new cards.
        page->rebuild();
        Q_EMIT page->equippedChanged();
        Q_EMIT page->loadingChanged();
    }

    static QCoro::Task<> toggle(Page page, std::shared_ptr<ProfileManager> profiles, QString kind,
                                std::optional<QString> value) {
        try {
            // For pets and effects an empty value is passed on as it is; a frame has no empty
            // state, so it becomes "none".
            if (kind == QLatin1String("pet")) co_await profiles->setPet(value);
            else if (kind == QLatin1String("effect")) co_await profiles->setEffect(value);
            else co_await profiles->setFrame(value.value_or(QStringLiteral("none")));
        } catch (...) {
            // A failed write leaves the equipped item as it was, and says so.
            if (gone(page)) co_return;
            const auto texts = S::of();
            // `value` still holds what was asked for, so its presence tells a failed equip from a
            // failed take-off.
            Q_EMIT page->actionFailed(value ? texts->cosmeticEquipFailed() : texts->cosmeticUnequipFailed());
            co_return;
        }
        if (gone(page)) co_return;
        // The write has succeeded by now. The page mirrors what was stored, with the same "none"
        // for an absent frame.
        if (kind == QLatin1String("pet")) page->equippedPet_ = value;
        else if (kind == QLatin1String("effect")) page->equippedEffect_ = value;
        else page->equippedFrame_ = value.value_or(QStringLiteral("none"));
        page->rebuild();
        Q_EMIT page->equippedChanged();
    }
};

CosmeticsPage::CosmeticsPage(QObject* parent) : QObject(parent) {}

CosmeticsPage::~CosmeticsPage() = default;

void CosmeticsPage::setDependencies(Dependencies dependencies) {
    profiles_ = std::move(dependencies.profiles);
    owned_ = std::move(dependencies.owned);
}

int CosmeticsPage::petCount() const { return countFor(catalogueOf(QStringLiteral("pet")), rarityFilter_); }
int CosmeticsPage::effectCount() const { return countFor(catalogueOf(QStringLiteral("effect")), rarityFilter_); }
int CosmeticsPage::frameCount() const { return countFor(catalogueOf(QStringLiteral("frame")), rarityFilter_); }

CosmeticSlot CosmeticsPage::petSlot() const {
    // `slotOf` copies the fields it needs, so the pointer into the catalogue is not kept beyond
    // this call.
    return slotOf(equippedPet_ ? &PetCatalog::getPet(*equippedPet_) : nullptr);
}

CosmeticSlot CosmeticsPage::effectSlot() const {
    return slotOf(equippedEffect_ ? &EffectCatalog::getEffect(*equippedEffect_) : nullptr);
}

// A level frame id such as "gold" is no cosmetic frame: the catalogue answers with its first entry.
CosmeticSlot CosmeticsPage::frameSlot() const {
    return slotOf(equippedFrame_ != QLatin1String("none") ? &FrameCatalog::getFrame(equippedFrame_) : nullptr);
}

void CosmeticsPage::open() {
    // Services handed in earlier win. The application's are taken only as a pair, so one of them
    // alone never replaces what is set.
    if (!profiles_ || !owned_) {
        auto wired = wiredDependencies<CosmeticsPage>();
        if (wired.profiles && wired.owned) setDependencies(std::move(wired));
    }
    // `close` is not final: opening again lifts the flag that makes answers be dropped.
    closed_ = false;
    loading_ = true;
    loadError_.clear();
    Q_EMIT loadingChanged();
    // Shows the catalogue before any answer arrives, marked with what the page already knows; at
    // the first opening that means nothing owned or equipped.
    rebuild();
    if (profiles_ && owned_) launchGuarded(CosmeticsPageTasks::load(QPointer(this), profiles_, owned_));
}

// Nothing is cancelled here: a running read or write goes on to its end, and only its effect on
// the page is dropped.
void CosmeticsPage::close() { closed_ = true; }

void CosmeticsPage::setRarityFilter(const QString& rarity) {
    if (rarity == rarityFilter_) return;
    rarityFilter_ = rarity;
    rebuild();
    Q_EMIT filterChanged();
}

// All three grids are redone because they share the filter. This stays cheap for the views, as
// `setCards` announces only cards that differ when the items are the same.
void CosmeticsPage::rebuild() {
    pets_.setCards(
        CosmeticGridModel::arrange(catalogueOf(QStringLiteral("pet")), rarityFilter_, ownedPets_, equippedPet_));
    effects_.setCards(CosmeticGridModel::arrange(catalogueOf(QStringLiteral("effect")), rarityFilter_, ownedEffects_,
                                                 equippedEffect_));
    frames_.setCards(
        CosmeticGridModel::arrange(catalogueOf(QStringLiteral("frame")), rarityFilter_, ownedFrames_, equippedFrame_));
}

QVariantMap CosmeticsPage::tap(const QString& kind, const QString& itemId) {
    const QSet<QString>& owned = kind == QLatin1String("pet")      ? ownedPets_
                                 : kind == QLatin1String("effect") ? ownedEffects_
                                                                   : ownedFrames_;
    // An item not owned is never equipped: the tap only returns the texts for its sheet. An id the
    // catalogue lacks gives an empty map, the same answer as for an owned item.
    if (!owned.contains(itemId)) {
        for (const CosmeticItem& item : catalogueOf(kind)) {
            if (item.id != itemId) continue;
            return {{QStringLiteral("name"), item.name},
                    {QStringLiteral("description"), item.description},
                    {QStringLiteral("rarityColor"), RarityStyle::of(item.rarity).color}};
        }
        return {};
    }
    // The frame is wrapped in an optional so one comparison serves all kinds. With frame "a" worn,
    // tapping "a" gives an empty next value, which `toggle` turns into "none"; tapping "b" gives
    // "b".
    std::optional<QString> equipped = kind == QLatin1String("pet")      ? equippedPet_
                                      : kind == QLatin1String("effect") ? equippedEffect_
                                                                        : std::optional<QString>(equippedFrame_);
    // Tapping what is worn takes it off: no frame is "none", no pet or effect is no key at all.
    std::optional<QString> next = equipped == itemId ? std::nullopt : std::optional<QString>(itemId);
    if (profiles_) launchGuarded(CosmeticsPageTasks::toggle(QPointer(this), profiles_, kind, next));
    // Returns before the write has finished; its outcome arrives later as `equippedChanged` or
    // `actionFailed`.
    return {};
}
