/*
 * Checks challenges and the season as the user sees them, from label texts through single drawn
 * cards to whole screens that are clicked. The card test feeds a list model one challenge at a
 * time and builds a QML card from the model's roles, so model and drawing are checked against the
 * same expected row. The screen tests register bloc factories in the global service locator, load
 * a screen, wait for its controller to succeed and then follow a claim from the button to the
 * stored progress. Items are found by object name, so renaming one in QML breaks these tests.
 */
#include "support/qml_harness.h"
#include "core/gamification/game_fixture.h"

#include "core/di/service_locator.h"
#include "core/gamification/challenge_label.h"
#include "features/challenges/presentation/challenge_list_model.h"
#include "features/challenges/presentation/challenges_bloc.h"
#include "features/season/presentation/season_bloc.h"
#include "l10n/s.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QQmlEngineExtensionPlugin>

// A statically linked QML module has to be pulled in by name, otherwise the linker may drop it and
// the import in the scenes below fails.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// A missing item counts as not shown, so an EXPECT_FALSE on it also passes when the name is wrong.
// isVisible() takes hidden parents into account too.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
// Searches all descendants by object name and passes null through, which lets calls be nested
// without a check at each step.
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

// The id and the reward type are the same for every case. With the type fixed to "pet", the XP
// figure on a card has to come from the amount alone.
Challenge challengeOf(const QString& key, qint64 current, qint64 target, qint64 amount, bool completed, bool claimed) {
    Challenge c;
    c.id = 7;
    c.challengeKey = key;
    c.currentValue = current;
    c.targetValue = target;
    c.rewardType = "pet";
    c.rewardAmount = amount;
    c.isCompleted = completed;
    c.isClaimed = claimed;
    return c;
}

} // namespace

TEST(ChallengeLabels, EveryKnownKeyHasItsTextAndOthersShowAsStored) {
    const auto fr = lookupS("fr");
    const QStringList keys{"watch_30m",
                           "watch_1h",
                           "watch_2h",
                           "discover_channel",
                           "discover_3_channels",
                           "watch_live",
                           "watch_vod",
                           "watch_series",
                           "night_watch",
                           "morning_watch",
                           "watch_5h_week",
                           "watch_10h_week",
                           "explore_5_categories",
                           "streak_5",
                           "watch_all_types",
                           "favorite_3"};
    // Collecting the texts in a set reveals two keys that share one text, since the set would then
    // be smaller than the key list.
    QSet<QString> texts;
    for (const auto& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QString text = challengeLabel(*fr, key);
        // An unknown key comes back unchanged, so a text equal to its key means that the
        // translation is missing.
        EXPECT_NE(text, key);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), keys.size());
    EXPECT_EQ(challengeLabel(*fr, "watch_30m"), "Regarder 30 minutes");
    EXPECT_EQ(challengeLabel(*fr, "watch_all_types"), "Regarder live, VOD et série");
    EXPECT_EQ(challengeLabel(*fr, "binge_9000"), "binge_9000");
    EXPECT_EQ(challengeLabel(*fr, ""), "");
}

// Each card from the list model's row, drawn: bar, figures, reward chip, border, button and check.
TEST(ChallengeCards, CardsShowProgressRewardAndClaimState) {
    // One challenge with what the model must report and what the card must draw. Border and button
    // belong to a challenge that is completed but unclaimed; claiming swaps both for the check and
    // halves the opacity.
    struct Case {
        const char* name;
        Challenge challenge;
        double fraction;
        const char* progress;
        const char* reward;
        const char* label;
        bool border, button, check;
        double opacity;
    };
    // The bar is capped while the text is not: 45 of 30 gives 1.0 with "45/30". A target of 0
    // gives 0.0 instead of a division, and an amount of 0 gives an empty reward text.
    const QList<Case> cases{
        {"over target", challengeOf("watch_30m", 45, 30, 50, true, false), 1.0, "45/30", "+50 XP",
         "Regarder 30 minutes", true, true, false, 1.0},
        {"half way", challengeOf("watch_1h", 30, 60, 75, false, false), 0.5, "30/60", "+75 XP", "Regarder 1 heure",
         false, false, false, 1.0},
        {"no amount", challengeOf("watch_2h", 0, 120, 0, false, false), 0.0, "0/120", "", "Regarder 2 heures", false,
         false, false, 1.0},
        {"unknown key", challengeOf("binge_9000", 1, 3, 10, false, false), 1.0 / 3, "1/3", "+10 XP", "binge_9000",
         false, false, false, 1.0},
        {"no target", challengeOf("streak_5", 4, 0, 300, false, false), 0.0, "4/0", "+300 XP",
         "Maintenir une série de 5 jours", false, false, false, 1.0},
        {"claimed", challengeOf("watch_vod", 1, 1, 50, true, true), 1.0, "1/1", "+50 XP", "Regarder un film", false,
         false, true, 0.5},
    };
    ChallengeListModel model;
    // Fails the test at once if the model breaks the item model contract while its rows are
    // replaced from case to case.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QmlScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setChallenges({c.challenge});
        const QModelIndex i = model.index(0);
        EXPECT_DOUBLE_EQ(model.data(i, ChallengeListModel::FractionRole).toDouble(), c.fraction);
        EXPECT_EQ(model.data(i, ChallengeListModel::ProgressTextRole).toString(), c.progress);
        EXPECT_EQ(model.data(i, ChallengeListModel::LabelRole).toString(), c.label);
        // Each arg() call fills the lowest markers left, so the calls must follow the numbering %1
        // to %6. The texts land inside quoted QML strings, so a label containing a double quote
        // would not parse.
        const QString qml =
            QStringLiteral("import Korvalune\nChallengeCard { label: \"%1\"; fraction: %2; progressText: \"%3\"; "
                           "rewardType: \"pet\"; rewardText: \"%4\"; completed: %5; claimed: %6 }")
                .arg(model.data(i, ChallengeListModel::LabelRole).toString())
                .arg(model.data(i, ChallengeListModel::FractionRole).toDouble())
                .arg(model.data(i, ChallengeListModel::ProgressTextRole).toString(),
                     model.data(i, ChallengeListModel::RewardTextRole).toString())
                .arg(c.challenge.isCompleted ? "true" : "false", c.challenge.isClaimed ? "true" : "false");
        auto* card = scene.load(qml.toUtf8(), 600, 90);
        ASSERT_TRUE(card) << scene.errors.toStdString();
        // Grabbing the window renders a frame, which settles the layout before any width is read.
        scene.window->grabWindow();
        auto* track = child(card, "progressTrack");
        ASSERT_TRUE(track);
        // Compared with the track's real width, within half a pixel: a track 300 wide must have a
        // fill of 150 at half way.
        EXPECT_NEAR(child(card, "progressFill")->width(), track->width() * c.fraction, 0.5);
        EXPECT_EQ(child(card, "progressText")->property("text").toString(), c.progress);
        // The XP item exists in every case and is only hidden when the text is empty, whereas the
        // icon stays even without an amount.
        EXPECT_EQ(shown(child(card, "rewardXp")), QString(c.reward) != "");
        EXPECT_EQ(child(card, "rewardXp")->property("text").toString(), c.reward);
        EXPECT_TRUE(shown(child(card, "rewardIcon")));
        EXPECT_EQ(card->property("border").value<QObject*>()->property("width").toDouble() > 0, c.border);
        EXPECT_EQ(shown(child(card, "claimButton")), c.button);
        EXPECT_EQ(shown(child(card, "claimedIcon")), c.check);
        EXPECT_DOUBLE_EQ(card->opacity(), c.opacity);
    }
}

// The screens over the real services: a completed challenge is claimed by its button, and the season's
// reached tier by its own.
class GameScreens : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        at(QDate(2026, 3, 15), QTime(12, 0));
        // The locator is global, so registrations left by an earlier test are dropped before new
        // ones are made.
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
        // The factories capture the fixture and build blocs on its services, so the locator has to
        // be emptied before the fixture goes away.
        serviceLocator().registerFactory<ChallengesBloc>(
            [this] { return std::make_shared<ChallengesBloc>(challenges, season); });
        serviceLocator().registerFactory<SeasonBloc>([this] { return std::make_shared<SeasonBloc>(season); });
    }
    void TearDown() override {
        // The screen goes first, then its window, and the drained events let deferred deletions
        // finish while the services still exist.
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        GameTest::TearDown();
    }
    // Returns null if the QML does not load, which callers must assert. A screen that never
    // reaches success is reported as a failure but still returned.
    QQuickItem* loaded(const char* qml) {
        auto* screen = scene.load(qml, 900, 800);
        if (!screen) return nullptr;
        auto* controller = screen->property("controller").value<QObject*>();
        EXPECT_TRUE(spinUntil([&] {
            return controller->property("status").value<LoadStatus::Value>() == LoadStatus::Success;
        })) << scene.errors.toStdString();
        return screen;
    }

    QmlScene scene;
};

TEST_F(GameScreens, ACompletedChallengeIsClaimedFromItsCard) {
    auto* screen = loaded("import Korvalune\nChallengesScreen {}");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(shown(scene.find("challengesBody")));
    // Recorded after the screen has loaded, so the claim button can only appear if the open screen
    // follows the change.
    runTask(challenges->onSessionRecorded(1, "live", 0, 12, true, 5));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // Walks the visual tree because the card's name is known only by its prefix, which a
        // search by exact name cannot match. The walk is repeated on each poll until a card shows
        // its button.
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName().startsWith("challengeCard_") && shown(child(item, "claimButton"))) card = item;
            for (QQuickItem* c : item->childItems()) visit(c);
        };
        visit(screen);
        return card != nullptr;
    }));
    const qint64 before = runTask(season->getProgress()).currentXp;
    click(child(card, "claimButton"));
    // The same card item is inspected after the claim, so the list has to update the row in place
    // rather than rebuild it.
    ASSERT_TRUE(spinUntil([&] { return shown(child(card, "claimedIcon")); }));
    EXPECT_FALSE(shown(child(card, "claimButton")));
    EXPECT_DOUBLE_EQ(card->opacity(), 0.5);
    EXPECT_EQ(runTask(season->getProgress()).currentXp, before + 50);
}

TEST_F(GameScreens, AReachedTierIsClaimedAndAFailedReadOffersARetry) {
    // Broken before the screen is loaded, so that its very first read fails.
    runTask(db->customStatement("ALTER TABLE season_progress_table RENAME TO season_away"));
    auto* screen = scene.load("import Korvalune\nSeasonScreen {}", 900, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("seasonError")); }));
    runTask(db->customStatement("ALTER TABLE season_away RENAME TO season_progress_table"));
    // Needs the table under its own name again. The XP is added before the retry, so the first
    // successful read already shows tier 2.
    runTask(season->addXp(260));
    click(scene.find("errorRetry"));
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("seasonBody")); }));
    EXPECT_EQ(scene.find("seasonTierText")->property("text").toString(), "Palier 2 / 30");
    EXPECT_EQ(scene.find("seasonXp")->property("text").toString(), "260 XP");

    auto* tier2 = scene.find("tierCard_2");
    ASSERT_TRUE(tier2);
    EXPECT_TRUE(shown(child(scene.find("tierCard_1"), "tierClaim")));
    EXPECT_TRUE(shown(child(scene.find("tierCard_3"), "tierLocked")));
    click(child(tier2, "tierClaim"));
    ASSERT_TRUE(spinUntil([&] { return shown(child(tier2, "tierClaimed")); }));
    EXPECT_FALSE(shown(child(tier2, "tierClaim")));
    // Claiming tier 2 must leave the lower tier's reward waiting, as tiers are claimed one by one.
    EXPECT_TRUE(shown(child(scene.find("tierCard_1"), "tierClaim")));
}
