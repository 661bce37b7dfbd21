/*
 * Drives the profile screen with clicks, key presses and typed text, then compares three things:
 * what the page object reports, what the QML items show and what the preferences store. Figures
 * come from the held source of the fixture, so the level can change while the screen is open.
 * Choices are checked at once on the page, and in the preferences after the queued events have
 * run.
 */
#include "profile_fixture.h"

#include "features/profile/presentation/profile_page.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Ids come back in model order, so comparing with a list checks the order as well as the content.
QStringList lockedIds(const ProfileChoiceModel* model) {
    QStringList ids;
    for (int i = 0; i < model->count(); ++i)
        if (model->at(i).locked) ids.append(model->at(i).id);
    return ids;
}

QStringList selectedIds(const ProfileChoiceModel* model) {
    QStringList ids;
    for (int i = 0; i < model->count(); ++i)
        if (model->at(i).selected) ids.append(model->at(i).id);
    return ids;
}

// The window passes a key to the item with active focus, so a test must focus the field first.
// Both events are handled before this returns.
void pressKey(QQuickWindow* window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// The text arrives as a single commit, the way an input method delivers it, so an emoji of several
// code units is not split up.
void typeText(QQuickItem* field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

} // namespace

class ProfileScreenTest : public ProfileScreens {
protected:
    // Tall enough to show the whole column, so that every cell can be clicked.
    QQuickItem* load(int width = 1000) {
        auto* screen = scene.load("import Korvalune\nProfileScreen {}", width, 2000);
        EXPECT_TRUE(screen) << scene.errors.toStdString();
        if (screen) page = screen->property("page").value<ProfilePage*>();
        return screen;
    }
    // Set by load(), and null until a load has succeeded.
    ProfilePage* page = nullptr;
};

TEST(ProfileTexts, MemberSinceIsAFrenchMonthAndTheYearOfAnIsoDate) {
    // Only ISO dates are read, with or without a time; a day-first date gives an empty text, as a
    // word does.
    const std::pair<const char*, const char*> cases[] = {{"2025-02-14T10:30:00", "Fév 2025"},
                                                         {"2025-02-01", "Fév 2025"},
                                                         {"2024-12-31T23:59:59.250", "Déc 2024"},
                                                         {"2026-08-03T08:00:00Z", "Aoû 2026"},
                                                         {"14/02/2025", ""},
                                                         {"pas une date", ""},
                                                         {"", ""}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(ProfilePage::memberSinceText(QString::fromUtf8(stored)), QString::fromUtf8(shown));
    }
    // Names are counted as a reader sees them: a family emoji is one character, not eight code units.
    EXPECT_EQ(ProfilePage::graphemeCount(QStringLiteral("Ana")), 3);
    // Three emoji of two code units each and two joiners make eight; the accented letter makes
    // nine code units, yet a reader sees two characters.
    EXPECT_EQ(ProfilePage::graphemeCount(QString::fromUtf8("👨‍👩‍👧é")), 2);
}

TEST_F(ProfileScreenTest, UntilTheLevelArrivesGatedItemsAreLockedThenTheFiguresShow) {
    // Set before the screen loads, since a load that finds this false answers straight away.
    figures->held = true;
    figures->figures = {12, QStringLiteral("Expert"), 0.5, 3300, 33, 119, 7, QStringLiteral("2025-02-14T09:00:00")};
    auto* screen = load();
    ASSERT_TRUE(screen);
    // The testers stay attached while the figures arrive, so a model that signals its changes
    // wrongly stops the run at that moment.
    QAbstractItemModelTester avatarsTester(page->avatars(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester framesTester(page->frames(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Level 1 for now: the thirteen gated avatars and every frame but "none".
    int locked = 0;
    // The avatar model holds one category at a time, so the locked ones are added up over all
    // seven.
    for (int c = 0; c < 7; ++c) {
        page->selectCategory(c);
        locked += int(lockedIds(page->avatars()).size());
    }
    EXPECT_EQ(locked, 13);
    EXPECT_EQ(lockedIds(page->frames()),
              (QStringList{"bronze", "silver", "gold", "platinum", "diamond", "legendary", "master"}));
    page->selectCategory(0);
    // The line counts the selected category: five of its 22 avatars are locked at level 1. Level
    // 12 opens four of them and leaves the skull, hence 21 further down.
    EXPECT_EQ(page->unlockedLine(), QString::fromUtf8("17 / 22 débloqués"));
    EXPECT_EQ(textOf(scene.find("levelPill")), "Niv. 1");

    figures->release();
    ASSERT_TRUE(spinUntil([&] { return page->figuresLoaded(); }));
    EXPECT_EQ(lockedIds(page->avatars()), QStringList{"gaming_skull"});
    EXPECT_EQ(page->unlockedLine(), QString::fromUtf8("21 / 22 débloqués"));
    EXPECT_EQ(lockedIds(page->frames()), (QStringList{"platinum", "diamond", "legendary", "master"}));
    EXPECT_EQ(textOf(scene.find("levelPill")), "Niv. 12");
    EXPECT_EQ(textOf(scene.find("cardTitle")), "Expert");
    EXPECT_EQ(textOf(scene.find("memberSince")), QString::fromUtf8("Membre depuis Fév 2025"));
    EXPECT_TRUE(scene.find("memberSince")->isVisible());
    // 119 minutes are one whole hour.
    EXPECT_EQ(page->watchedHours(), 1);
    EXPECT_EQ(textOf(scene.find("scoreText")), "3300 XP");

    // "Food" has no gated avatar: no count line.
    page->selectCategory(3);
    EXPECT_EQ(page->unlockedLine(), "");
    EXPECT_FALSE(scene.find("unlockedLine")->isVisible());
}

TEST_F(ProfileScreenTest, FiguresArrivingAfterTheScreenClosedAreDropped) {
    figures->held = true;
    figures->figures.level = 30;
    ASSERT_TRUE(load());
    // Becomes null if the page is destroyed, so the assertion below proves that the last two
    // checks read a live page.
    QPointer<ProfilePage> closing = page;
    // The load is still waiting at this point; its answer of level 30 comes after the close and
    // must leave the page at level 1.
    page->close();
    figures->release();
    drainEvents();
    ASSERT_TRUE(closing);
    EXPECT_FALSE(closing->figuresLoaded());
    EXPECT_EQ(closing->level(), 1);
}

TEST_F(ProfileScreenTest, NamesAreSavedTrimmedNeverBlankAndLimitedTo24Characters) {
    ASSERT_TRUE(load());
    auto* nameField = scene.find("nameField");
    ASSERT_TRUE(nameField);
    auto* field = nameField->property("field").value<QQuickItem*>();
    field->forceActiveFocus();
    EXPECT_EQ(field->property("text").toString(), "Utilisateur");

    // Trimming leaves nothing, so the page keeps its default name and the key is not written at
    // all.
    nameField->setProperty("text", "   ");
    pressKey(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(page->displayName(), "Utilisateur");
    EXPECT_FALSE(prefs->contains(ProfileManager::kDisplayNameKey));

    nameField->setProperty("text", " Ana ");
    pressKey(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(page->displayName(), "Ana");
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kDisplayNameKey), "Ana");

    // Losing the focus saves too.
    nameField->setProperty("text", QString::fromUtf8("Léo"));
    scene.find("myCardButton")->forceActiveFocus();
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kDisplayNameKey), QString::fromUtf8("Léo"));

    // 24 emoji of eight code units each fit; a 25th is refused.
    field->forceActiveFocus();
    nameField->setProperty("text", "");
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    // A limit counted in code units would stop after three of these, as 3 × 8 is already 24.
    // Counted as characters, 24 of them fit in 192 code units.
    for (int i = 0; i < 25; ++i) typeText(field, family);
    EXPECT_EQ(ProfilePage::graphemeCount(field->property("text").toString()), 24);
    EXPECT_EQ(textOf(scene.find("nameCounter")), "24/24");
    pressKey(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(page->displayName(), family.repeated(24));

    // Drawn as typed, never as markup.
    nameField->setProperty("text", "<b>Zoé</b>");
    pressKey(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(scene.find("cardName")->property("textFormat").toInt(), int(Qt::PlainText));
}

TEST_F(ProfileScreenTest, AvatarsAndLevelFramesFollowTheLevelAndTheSharedFrameSlot) {
    // Neither stored id can be chosen on this screen: the avatar is unknown and the frame belongs
    // to the cosmetics. Level 12 then opens the gold frame but not the legendary one.
    prefs->setString(ProfileManager::kAvatarKey, "cinema_realisateur");
    prefs->setString(ProfileManager::kFrameKey, "frame_fire");
    figures->figures.level = 12;
    ASSERT_TRUE(load());
    ASSERT_TRUE(spinUntil([&] { return page->figuresLoaded(); }));
    // An unknown avatar draws the first one and selects no cell; a cosmetic frame draws no ring here.
    EXPECT_EQ(page->avatarEmoji(), QString::fromUtf8("🎮"));
    EXPECT_TRUE(selectedIds(page->avatars()).isEmpty());
    EXPECT_FALSE(page->hasFrame());
    EXPECT_FALSE(scene.find("frameRing")->isVisible());
    EXPECT_TRUE(selectedIds(page->frames()).isEmpty());

    // A locked avatar opens its sheet and changes nothing.
    click(scene.find("avatar_gaming_skull"));
    ASSERT_TRUE(spinUntil([&] { return sheetOpen(scene, "avatarSheet"); }));
    const QVariantMap sheet = scene.root->findChild<QObject*>("avatarSheet")->property("info").toMap();
    EXPECT_EQ(sheet.value("name").toString(), QString::fromUtf8("Crâne"));
    EXPECT_EQ(sheet.value("hint").toString(), "Atteindre le niveau 15");
    // The unknown id is still stored: neither opening the screen nor tapping a locked avatar
    // replaced it.
    EXPECT_EQ(prefs->getString(ProfileManager::kAvatarKey), "cinema_realisateur");
    pressKey(scene.window.get(), Qt::Key_Escape);
    // Closing may take some turns of the event loop, so the test waits for it before clicking in
    // the grid again.
    ASSERT_TRUE(spinUntil([&] { return !sheetOpen(scene, "avatarSheet"); }));

    click(scene.find("avatar_gaming_bomb"));
    // Read before the events are drained: the new choice has to show without waiting for it to be
    // stored.
    EXPECT_EQ(selectedIds(page->avatars()), QStringList{"gaming_bomb"});
    EXPECT_EQ(page->avatarEmoji(), QString::fromUtf8("💣"));
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kAvatarKey), "gaming_bomb");

    // A level frame replaces the cosmetic one; a locked frame does nothing.
    click(scene.find("frame_gold"));
    EXPECT_TRUE(page->hasFrame());
    EXPECT_EQ(selectedIds(page->frames()), QStringList{"gold"});
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kFrameKey), "gold");
    // Called on the page directly, so the refusal is shown to come from the page's own level check
    // and not from a disabled cell.
    page->chooseFrame("legendary");
    EXPECT_EQ(selectedIds(page->frames()), QStringList{"gold"});
    EXPECT_EQ(prefs->getString(ProfileManager::kFrameKey), "gold");
    click(scene.find("frame_none"));
    EXPECT_FALSE(page->hasFrame());
    drainEvents();
    // Removing the frame stores the id "none"; the key is not deleted.
    EXPECT_EQ(prefs->getString(ProfileManager::kFrameKey), "none");
}
