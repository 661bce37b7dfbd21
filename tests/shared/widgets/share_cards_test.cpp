/*
 * Checks the pictures and texts a player shares: first the wording and colours as plain values,
 * then whole shares through a ShareCardGenerator, then the level bar of the ShareCard item alone.
 * The generator draws with the scene's engine and hands its result to a share sheet, which here is
 * either the system one with a recording opener or one that throws. Saved files, clipboard, opened
 * addresses and the list of windows are then read back to see what a share left behind.
 */
#include "core/gamification/achievements_catalog.h"
#include "platform/external_programs.h"
#include "platform/folders.h"
#include "platform/share_sheet.h"
#include "support/qml_harness.h"
#include "shared/widgets/share_card_generator.h"
#include "support/run_task.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngineExtensionPlugin>

// Refers to the module's static plugin so that it is linked in; without it "import Korvalune"
// could not be resolved from a static library.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Qt's permission bits of the owner, the group and others (its "user" bits repeat the owner's).
constexpr int kOwnerGroupOther = 0x7077;

// Walks the visual tree depth first and keeps the text of every match, parents before children,
// where QmlScene::findVisual stops at the first one.
void collect(QQuickItem* item, const QString& name, QStringList& texts) {
    if (item->objectName() == name) texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems()) collect(child, name, texts);
}

struct RecordingOpener : UrlOpener {
    QList<QUrl> opened;
    // Reports success without opening anything, so a share runs to its end and leaves its address
    // in the list, in call order.
    bool open(const QUrl& address) override {
        opened << address;
        return true;
    }
};

struct FailingShareSheet : ShareSheet {
    QString sharePng(const QByteArray&, const QString&, const QString&, const QString&) override {
        throw ShareFailure(QStringLiteral("disque plein"));
    }
};

// The name, class, level and streak set here come back word for word in the profile text expected
// below; a change here needs one there.
PlayerShareCardValues explorer() {
    PlayerShareCardValues v;
    v.name = QStringLiteral("Novice");
    v.className = QStringLiteral("Explorer");
    v.rankName = QStringLiteral("Novice");
    v.classIcon = 0xF14E;
    v.classColors = {QColor("#4A9EFF"), QColor("#8B5CF6")};
    v.level = 3;
    v.xpInLevel = 120;
    v.streakDays = 7;
    v.trophiesUnlocked = 12;
    v.trophiesTotal = 100;
    v.avatarColors = {QColor("#8B5CF6")};
    return v;
}

TEST(ShareCardTexts, SubjectLinesAndTheGradientRule) {
    EXPECT_EQ(ShareCardGenerator::profileText(explorer(), "korvalune.example"),
              "🎮 Novice Explorer · Level 3 · 🔥 7 days\n\nRejoins-moi sur Korvalune — korvalune.example");
    // Without a web host the invitation is left out.
    EXPECT_EQ(ShareCardGenerator::profileText(explorer(), {}), "🎮 Novice Explorer · Level 3 · 🔥 7 days");
    const Achievement& first = *AchievementsCatalog::getById("first_watch");
    EXPECT_EQ(ShareCardGenerator::achievementText(first, "korvalune.example"),
              "🏆 Premier pas — Regarder votre premier contenu\n\nRejoins-moi sur Korvalune — korvalune.example");

    // A copy, so that colour and gradient can be changed without touching the catalog's entry.
    Achievement a = first;
    a.color = 0xFF112233;
    struct Case {
        const char* what;
        QList<quint32> gradient;
        QList<QColor> colors;
    };
    // A gradient needs two colours to be used. With none or one, the card takes the achievement's
    // own colour, then the same at alpha 128. Values are ARGB: 0x80010203 gives red 1, green 2,
    // blue 3 at alpha 0x80.
    const QList<Case> cases{
        {"none", {}, {QColor(0x11, 0x22, 0x33), QColor(0x11, 0x22, 0x33, 128)}},
        {"one", {0xFFAABBCC}, {QColor(0x11, 0x22, 0x33), QColor(0x11, 0x22, 0x33, 128)}},
        {"two", {0xFFAABBCC, 0x80010203}, {QColor(0xAA, 0xBB, 0xCC), QColor(1, 2, 3, 0x80)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a.gradient = c.gradient;
        const QList<QColor> colors = ShareCardGenerator::achievementCardColors(a);
        ASSERT_EQ(colors.size(), c.colors.size());
        for (int i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i].rgba(), c.colors[i].rgba()) << i;
    }
}

class ShareCards : public ::testing::Test {
protected:
    // Leaves every test with a loaded root and a shown window before its body starts.
    void SetUp() override { ASSERT_TRUE(scene.load("import QtQuick\nItem {}")) << scene.errors.toStdString(); }
    // Reads the colour through QML, where the theme defines it. This load() replaces the fixture's
    // root and window, so call it before anything that depends on them.
    QColor themeBackground() {
        scene.load("import QtQuick\nimport Korvalune\nRectangle { color: AppColors.background }");
        return scene.root->property("color").value<QColor>();
    }
    QmlScene scene;
};

TEST_F(ShareCards, EachShareSavesItsOwnPictureInThePrivateFolderAndCopiesTheText) {
    const QColor background = themeBackground();
    auto opener = std::make_shared<RecordingOpener>();
    ShareCardGenerator generator(scene.engine, ShareSheet::system(opener), "korvalune.example");
    // Counted after themeBackground() has swapped the scene's window; the shares must bring the
    // number back to this one.
    const int windows = QGuiApplication::allWindows().size();

    const QString first = generator.shareProfileCard(explorer());
    const QString second = generator.shareAchievement(*AchievementsCatalog::getById("first_watch"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(QGuiApplication::allWindows().size(), windows);

    // Canonical on both sides of the later comparisons, so a symbolic link in the path makes no
    // difference.
    const QString folder = QDir(Folders::privateShare()).canonicalPath();
    // Compared for equality, not just for the owner's bits: the folder must be 0700 and each
    // picture 0600, with nothing for the group or others.
    EXPECT_EQ(QFileInfo(folder).permissions() & kOwnerGroupOther,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).canonicalPath(), folder);
        EXPECT_EQ(QFileInfo(path).permissions() & kOwnerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(800, 1120));
    }
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("korvalune_profile_card"));
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith("korvalune_achievement"));
    // Between the chips and the branding row the player card shows its background.
    EXPECT_EQ(QImage(first).pixelColor(400, 840).rgb(), background.rgb());
    // The achievement card keeps its own dark background near its top-left corner.
    const QColor corner = QImage(second).pixelColor(60, 200);
    // Lightness runs from 0 to 255, so this accepts a dark shade without fixing the exact colour.
    EXPECT_LT(corner.lightness(), 60);

    // The achievement was shared last, so its text has replaced the profile's on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              ShareCardGenerator::achievementText(*AchievementsCatalog::getById("first_watch"), "korvalune.example"));
    // One address per share, and the last one is the folder, not the picture in it.
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(QDir(opener->opened.last().toLocalFile()).canonicalPath(), folder);
}

TEST_F(ShareCards, AFailingShareSheetReachesTheCallerAndLeavesNoCardBehind) {
    ShareCardGenerator generator(scene.engine, std::make_shared<FailingShareSheet>(), {});
    const int windows = QGuiApplication::allWindows().size();
    EXPECT_THROW(generator.shareAchievement(*AchievementsCatalog::getById("first_watch")), ShareFailure);
    EXPECT_THROW(generator.shareProfileCard(explorer()), ShareFailure);
    // Lets pending events run before the windows are counted, so cleanup that was only queued has
    // its chance.
    drainEvents();
    EXPECT_EQ(QGuiApplication::allWindows().size(), windows);
    // The count alone would miss a card left inside a window that was there before, so the visual
    // tree of each Quick window is searched as well.
    for (QWindow* window : QGuiApplication::allWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            EXPECT_FALSE(QmlScene::findVisual(quick->contentItem(), "achievementShareCard"));
            EXPECT_FALSE(QmlScene::findVisual(quick->contentItem(), "shareCard"));
        }
}

TEST_F(ShareCards, TheLevelBarFillsToTheXpOfTheLevelAndWritesItAsItIs) {
    struct Case {
        int xp;
        double fill;
        QString text;
    };
    // The fill is the XP over 300, held at 1, while the text is not held: 150 gives 150 / 300 =
    // 0.5, and 450 would give 1.5 but fills 1 and still reads "450 / 300 XP".
    for (const auto& c : QList<Case>{
             {0, 0, "0 / 300 XP"}, {150, 0.5, "150 / 300 XP"}, {300, 1, "300 / 300 XP"}, {450, 1, "450 / 300 XP"}}) {
        SCOPED_TRACE(c.xp);
        ASSERT_TRUE(scene.load(QStringLiteral("import QtQuick\nimport Korvalune\nItem { ShareCard { xpInLevel: %1; "
                                              "trophiesTotal: 100; streakCount: 1 } }")
                                   .arg(c.xp)
                                   .toUtf8()));
        drainEvents();
        QQuickItem* track = scene.find("shareCardLevelTrack");
        QQuickItem* fill = scene.find("shareCardLevelFill");
        ASSERT_TRUE(track && fill);
        // Compared as a share of the track's width, so the test does not depend on how wide the
        // card is laid out.
        EXPECT_NEAR(fill->width() / track->width(), c.fill, 1e-6);
        EXPECT_EQ(scene.find("shareCardXp")->property("text").toString(), c.text);
    }
    // Still the scene of the last case, 450 XP. The unlocked trophies were not set there, hence 0
    // out of 100.
    QStringList chips;
    collect(scene.window->contentItem(), "shareCardChipValue", chips);
    EXPECT_EQ(chips, (QStringList{"1 days", "0/100"}));
}

} // namespace
