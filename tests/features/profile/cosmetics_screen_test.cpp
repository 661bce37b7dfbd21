/*
 * Drives the cosmetics screen against the fixture's database and preferences, and checks the
 * grids, the slots and the messages. A test first grants items and stores preferences, then loads
 * the screen, waits for its page to finish reading, and acts by clicks or by calling tap() on the
 * page. The results are read on three sides: the page's models, the stored keys and the QML items.
 * The last test loads the small badge components by themselves.
 */
#include "profile_fixture.h"

#include "features/cosmetics/presentation/cosmetics_page.h"
#include "l10n/s.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// Keeps the model's own order, so a comparison with a list checks the sorting as well as the
// content.
QStringList ids(const CosmeticGridModel* model, bool onlyOwned = false) {
    QStringList list;
    for (int i = 0; i < model->count(); ++i)
        if (!onlyOwned || model->at(i).owned) list.append(model->at(i).item.id);
    return list;
}

// Gives 0 for common up to 3 for legendary, and -1 for a rarity it does not know.
int rank(const QString& rarity) { return QStringList{"common", "rare", "epic", "legendary"}.indexOf(rarity); }

} // namespace

class CosmeticsScreenTest : public ProfileScreens {
protected:
    QQuickItem* load() {
        auto* screen = scene.load("import Korvalune\nCosmeticsScreen {}", 1000, 900);
        // EXPECT and an explicit return, because ASSERT can only be used in a function that
        // returns void.
        EXPECT_TRUE(screen) << scene.errors.toStdString();
        if (!screen) return nullptr;
        page = screen->property("page").value<CosmeticsPage*>();
        // The page is still reading when the screen has loaded; before this wait its grids cannot
        // be relied on.
        EXPECT_TRUE(spinUntil([&] { return !page->loading(); }));
        return screen;
    }
    // The lookup starts at the given slot because "slotText" is the name inside each of them. A
    // missing slot gives an empty string, so the comparison fails instead of crashing.
    QString slotText(const char* slot) {
        auto* item = scene.find(slot);
        return item ? textOf(item->findChild<QQuickItem*>("slotText")) : QString();
    }
    // Null until load() has run, and taken anew from the screen at each load.
    CosmeticsPage* page = nullptr;
};

TEST_F(CosmeticsScreenTest, ANewUserSeesEveryCardLockedRarestFirstAndTheLockedSheet) {
    auto* screen = load();
    ASSERT_TRUE(screen);
    QAbstractItemModelTester tester(page->effects(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (CosmeticGridModel* model : {page->pets(), page->effects(), page->frames()}) {
        EXPECT_TRUE(ids(model, true).isEmpty());
        // Compares neighbours: legendary (3) before epic (2) passes, equal rarities pass, and epic
        // before legendary fails.
        for (int i = 1; i < model->count(); ++i)
            EXPECT_GE(rank(model->at(i - 1).item.rarity), rank(model->at(i).item.rarity)) << i;
    }
    EXPECT_EQ(page->pets()->at(0).item.id, "pet_cosmic_dragon");
    EXPECT_EQ(slotText("petSlot"), S::of()->noPetEquipped());
    EXPECT_EQ(slotText("effectSlot"), S::of()->noEffectEquipped());
    EXPECT_EQ(slotText("frameSlot"), S::of()->noFrameEquipped());
    EXPECT_EQ(page->petCount(), 20);
    EXPECT_EQ(page->effectCount(), 15);
    EXPECT_EQ(page->frameCount(), 17);

    click(scene.find("card_pet_cosmic_dragon"));
    ASSERT_TRUE(spinUntil([&] { return sheetOpen(scene, "lockedSheet"); }));
    const QVariantMap sheet = scene.root->findChild<QObject*>("lockedSheet")->property("info").toMap();
    EXPECT_EQ(sheet.value("name").toString(), "Dragon Cosmique");
    // The number is read as alpha, red, green, blue, so the leading FF makes the colour opaque.
    EXPECT_EQ(sheet.value("rarityColor").value<QColor>(), QColor(0xFFFFD700));
    EXPECT_FALSE(sheet.value("description").toString().isEmpty());
    // Clicking a locked card only opens the sheet; it must not write a worn pet.
    EXPECT_FALSE(prefs->contains(ProfileManager::kPetKey));

    // The filter counts every item of the rarity, owned or not.
    QMetaObject::invokeMethod(scene.root->findChild<QObject*>("lockedSheet"), "close");
    ASSERT_TRUE(spinUntil([&] { return !sheetOpen(scene, "lockedSheet"); }));
    click(scene.find("chip_legendary"));
    EXPECT_EQ(page->rarityFilter(), "legendary");
    // The legendary pets, effects and frames, in tab order. The new user owns none of them, yet
    // the badges fall from 20, 15 and 17 to these numbers and not to zero.
    const int counts[] = {3, 2, 3};
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        auto* badge = scene.find(QStringLiteral("tabCount%1").arg(tab).toLatin1().constData());
        EXPECT_EQ(textOf(badge ? badge->findChild<QQuickItem*>("countText") : nullptr), QString::number(counts[tab]));
    }
    EXPECT_EQ(page->pets()->count(), 3);
    EXPECT_EQ(page->effects()->count(), 2);
    EXPECT_EQ(page->frames()->count(), 3);
}

TEST_F(CosmeticsScreenTest, OwnedItemsAreWornAndTakenOffAndTheFrameSlotIsShared) {
    grant("pet", "pet_cat", "challenge");
    grant("pet", "pet_fox");
    grant("pet", "pet_cat");                    // granted twice: still one card
    grant("pet", "pet_robot_dog", "challenge"); // no such pet in the catalogue
    grant("frame", "frame_fire");
    grant("frame", "frame_cosmic");
    prefs->setString(ProfileManager::kFrameKey, "gold");
    ASSERT_TRUE(load());
    QAbstractItemModelTester petsTester(page->pets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester framesTester(page->frames(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Owned cards come before the locked ones: the fox now leads the grid in place of the still
    // locked dragon.
    EXPECT_EQ(ids(page->pets(), true), (QStringList{"pet_fox", "pet_cat"}));
    EXPECT_EQ(page->pets()->at(0).item.id, "pet_fox");
    // The unknown pet adds no card, and neither does the double grant.
    EXPECT_EQ(page->pets()->count(), 20);
    EXPECT_EQ(page->petCount(), 20);
    // A level frame is no cosmetic frame: the slot shows the catalogue's first, no card is worn.
    EXPECT_EQ(slotText("frameSlot"), "Argent");
    for (int i = 0; i < page->frames()->count(); ++i) EXPECT_FALSE(page->frames()->at(i).equipped);
    EXPECT_EQ(ids(page->frames(), true), (QStringList{"frame_cosmic", "frame_fire"}));

    // Only the owned legendary shimmers.
    auto* cosmic = scene.find("card_frame_cosmic");
    auto* fire = scene.find("card_frame_fire");
    ASSERT_TRUE(cosmic && fire);
    EXPECT_TRUE(cosmic->property("shimmer").toBool());
    EXPECT_FALSE(fire->property("shimmer").toBool());
    EXPECT_EQ(fire->property("shimmerValue").toDouble(), 0.0);

    // The steps run in order and build on each other: the first tap on an item wears it and the
    // second takes it off. Taking off a frame stores "none" under its key, while taking off a pet
    // removes the key.
    const struct {
        const char* kind;
        const char* id;
        const char* key;
        const char* stored; // nullptr: the key is gone
        const char* slot;
        QString slotShows;
    } steps[] = {
        {"frame", "frame_fire", ProfileManager::kFrameKey, "frame_fire", "frameSlot", "Flammes Infernales"},
        {"frame", "frame_fire", ProfileManager::kFrameKey, "none", "frameSlot", S::of()->noFrameEquipped()},
        {"pet", "pet_cat", ProfileManager::kPetKey, "pet_cat", "petSlot", "Chat"},
        {"pet", "pet_cat", ProfileManager::kPetKey, nullptr, "petSlot", S::of()->noPetEquipped()},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.id) + " -> " + (step.stored ? step.stored : "gone"));
        EXPECT_TRUE(page->tap(step.kind, step.id).isEmpty());
        // Runs the events the tap has queued, so that the stored value and the slot's text are
        // settled before they are read.
        drainEvents();
        if (step.stored) EXPECT_EQ(prefs->getString(step.key), step.stored);
        else EXPECT_FALSE(prefs->contains(step.key));
        EXPECT_EQ(slotText(step.slot), step.slotShows);
    }
    // Taking the frame off changes what is worn, not what is owned.
    EXPECT_TRUE(fire->property("owned").toBool());

    // Two quick taps: the last one written wins.
    page->tap("pet", "pet_cat");
    // No events are run between the two taps, so the second one comes before anything queued by
    // the first is handled.
    page->tap("pet", "pet_fox");
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kPetKey), "pet_fox");
    EXPECT_EQ(page->equippedPet(), "pet_fox");
    // Wearing an item must not reorder the cards.
    EXPECT_EQ(ids(page->pets(), true), (QStringList{"pet_fox", "pet_cat"}));
    EXPECT_TRUE(page->pets()->at(0).equipped);
}

// A wear or take-off that cannot be saved leaves the slot as it was and says which one failed.
TEST_F(CosmeticsScreenTest, AFailedEquipOrTakeOffIsSaid) {
    grant("pet", "pet_cat");
    grant("frame", "frame_fire");
    // The cat is already worn, so the tap below takes it off, while the tap on the frame puts it
    // on; that is how each of the two messages is reached. Storing this also creates the
    // preferences file that is removed further down.
    prefs->setString(ProfileManager::kPetKey, "pet_cat");
    ASSERT_TRUE(load());
    auto* snack = scene.find("cosmeticsSnack");
    ASSERT_TRUE(snack);
    const QString frameBefore = page->equippedFrame();
    // The preferences file cannot be replaced while a folder stands in its place.
    const QString file = QDir(scene.root_.path()).filePath(QStringLiteral("prefs.json"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));

    const struct {
        const char* kind;
        const char* id;
        QString said;
    } steps[] = {{"pet", "pet_cat", S::of()->cosmeticUnequipFailed()},
                 {"frame", "frame_fire", S::of()->cosmeticEquipFailed()}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        // A new spy for each step, so a count of 1 can only mean this step's failure.
        QSignalSpy failed(page, &CosmeticsPage::actionFailed);
        page->tap(step.kind, step.id);
        ASSERT_TRUE(spinUntil([&] { return failed.count() == 1; }));
        EXPECT_EQ(failed.first().first().toString(), step.said);
        EXPECT_EQ(snack->property("message").toString(), step.said);
    }
    // After both failures the page must still show what was worn before, not what was asked for.
    EXPECT_EQ(page->equippedPet(), "pet_cat");
    EXPECT_EQ(page->equippedFrame(), frameBefore);
}

TEST_F(CosmeticsScreenTest, AFailingReadShowsTheErrorAndRetryFillsTheGrid) {
    grant("effect", "effect_inferno");
    // Renaming the table makes the read fail with a real database error and keeps the granted row,
    // which is back once the name is restored.
    runTask(db->customStatement("ALTER TABLE owned_cosmetics RENAME TO owned_cosmetics_away"));
    ASSERT_TRUE(load());
    auto* error = scene.find("cosmeticsError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(page->loadError().isEmpty());

    runTask(db->customStatement("ALTER TABLE owned_cosmetics_away RENAME TO owned_cosmetics"));
    click(error->findChild<QQuickItem*>("errorRetry"));
    // The retry reads again in the background, so the error and the grid are checked only when
    // loading is over.
    ASSERT_TRUE(spinUntil([&] { return !page->loading(); }));
    EXPECT_TRUE(page->loadError().isEmpty());
    EXPECT_FALSE(error->isVisible());
    EXPECT_EQ(ids(page->effects(), true), QStringList{"effect_inferno"});
}

TEST_F(CosmeticsScreenTest, BadgesGlowOnlyForOwnedEpicAndLegendaryItems) {
    // Each row gives the circle's input and what it must show. The glow needs both an owned item
    // and an epic or legendary rarity: a locked legendary and an owned rare stay without. Locked
    // circles swap their own colours for the two greys.
    const struct {
        const char* rarity;
        bool locked;
        // A QML array literal, pasted as it stands into the source below.
        const char* colors;
        bool glows;
        const char* first;
        const char* last;
    } circles[] = {
        {"legendary", true, "['#311B92', '#D500F9', '#00E5FF']", false, "#616161", "#757575"},
        {"legendary", false, "['#311B92', '#D500F9', '#00E5FF']", true, "#311B92", "#00E5FF"},
        {"epic", false, "['#FF5722', '#FF9800']", true, "#FF5722", "#FF9800"},
        {"rare", false, "['#1565C0', '#42A5F5']", false, "#1565C0", "#42A5F5"},
        {"rare", true, "['#1565C0', '#42A5F5']", false, "#616161", "#757575"},
        {"common", false, "['#4CAF50']", false, "#4CAF50", "#4CAF50"},
    };
    for (const auto& c : circles) {
        SCOPED_TRACE(std::string(c.rarity) + (c.locked ? " locked" : " owned") + " " + c.colors);
        auto* circle = scene.load(
            QStringLiteral("import Korvalune\nIconCircle { rarity: '%1'; isLocked: %2; colors: %3; icon: '\\uf06d' }")
                .arg(c.rarity, c.locked ? "true" : "false", c.colors)
                .toUtf8(),
            80, 80);
        ASSERT_TRUE(circle) << scene.errors.toStdString();
        EXPECT_EQ(scene.find("iconGlow")->isVisible(), c.glows);
        const QVariantList shown = circle->property("shownColors").toList();
        // The single colour of the common row must be shown at least twice, so its first and last
        // entries are both #4CAF50.
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown.first().value<QColor>(), QColor(c.first));
        EXPECT_EQ(shown.last().value<QColor>(), QColor(c.last));
        // Colour channels are stored as integers, so the opacity is compared with a tolerance and
        // not exactly.
        EXPECT_NEAR(scene.find("iconGlyph")->property("color").value<QColor>().alphaF(), c.locked ? 0.38 : 1.0, 0.01);
    }
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        ASSERT_TRUE(
            scene.load(QStringLiteral("import Korvalune\nRarityBadge { label: 'Rare'; color: '#4A9EFF'; isOwned: %1 }")
                           .arg(owned ? "true" : "false")
                           .toUtf8()));
        EXPECT_NEAR(scene.find("rarityText")->property("color").value<QColor>().alphaF(), owned ? 0.8 : 0.3, 0.01);
    }
    // A count of zero is still written out as "0", not left blank.
    ASSERT_TRUE(scene.load("import Korvalune\nCountBadge { count: 0 }"));
    EXPECT_EQ(textOf(scene.find("countText")), "0");
}
