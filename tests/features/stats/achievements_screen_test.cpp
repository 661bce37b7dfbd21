/*
 * Tests the achievements screen, first through the controller's static rules for order, dates and
 * columns, then as a QML scene over the tracker of the shared fixture. The screen's controller
 * loads the progress into one list model per tab, and the tests compare those models, the texts
 * drawn and the counters stored. Stored values and services have to be in place before the scene
 * is loaded. Opening the screen counts towards an achievement of its own, so expected totals and
 * orders include that unlock.
 */
#include "../../core/gamification/achievement_fixture.h"

#include "features/stats/presentation/achievements_controller.h"
#include "l10n/s.h"
#include "platform/share_sheet.h"
#include "shared/layouts/back_navigation.h"
#include "support/qml_harness.h"

#include <QQmlEngineExtensionPlugin>
#include "support/signal_recorder.h"

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The value is the raw counter, which is measured against the entry's target; the optional time is
// the recorded unlock. Leaving the time out gives an entry without a date, whether it is locked or
// unlocked.
const AchievementProgress progressFor(const char* id, qint64 value, std::optional<QDateTime> at = std::nullopt) {
    return AchievementProgress{AchievementsCatalog::getById(QString::fromLatin1(id)), value, at};
}

TEST(AchievementOrder, UnlockedFirstLockedByProgressUnlockedByTimeUndatedLast) {
    const QDateTime yesterday(QDate(2026, 3, 4), QTime(9, 0));
    const QDateTime today(QDate(2026, 3, 5), QTime(9, 0));
    // Locked entries compare by their share of the target: 5 of 10 is 50 percent and 40 of 50 is
    // 80, so watch_50 goes first. The counter decides whether an entry is unlocked, not the date:
    // 3 of 10 stays locked in spite of a recorded time. Pairs are also tried in reverse, since a
    // sort needs both answers to agree.
    struct Case {
        const char* what;
        AchievementProgress a, b;
        bool aFirst;
    };
    // watch_10 has a target of 10, watch_50 one of 50.
    const QList<Case> cases{
        {"unlocked before locked", progressFor("first_watch", 1), progressFor("watch_10", 9), true},
        {"locked after unlocked", progressFor("watch_10", 9), progressFor("first_watch", 1), false},
        {"higher progress first", progressFor("watch_10", 5), progressFor("watch_50", 40), false},
        {"later unlock first", progressFor("first_watch", 1, yesterday), progressFor("watch_10", 10, today), false},
        {"dated before undated", progressFor("first_watch", 1, yesterday), progressFor("watch_10", 10), true},
        {"undated after dated", progressFor("watch_10", 10), progressFor("first_watch", 1, yesterday), false},
        {"a record below the target is locked", progressFor("watch_10", 3, today), progressFor("first_watch", 1),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AchievementsController::comesBefore(c.a, c.b), c.aFirst);
    }
}

TEST(AchievementOrder, UnlockDatesAndGridColumns) {
    const S french(QStringLiteral("fr"));
    const QDateTime now(QDate(2026, 3, 12), QTime(10, 0));
    struct DateCase {
        QDateTime at;
        QString text;
    };
    // Anything under a day reads as "just now", even 23 hours. One day is "yesterday", three days
    // are counted, and at seven days the plain date takes over, without leading zeros: 12 March
    // less 7 days gives 5/3/2026.
    for (const auto& c : QList<DateCase>{{now, "À l'instant"},
                                         {now.addSecs(-23 * 3600), "À l'instant"},
                                         {now.addDays(-1), "Hier"},
                                         {now.addDays(-3), "Il y a 3 jours"},
                                         {now.addDays(-7), "5/3/2026"},
                                         {QDateTime(QDate(2025, 11, 20), QTime(8, 0)), "20/11/2025"}}) {
        SCOPED_TRACE(c.at.toString().toStdString());
        EXPECT_EQ(AchievementsController::formatUnlockDate(c.at, now, french), c.text);
    }
    // The widths lie on either side of the steps: 799 still gives two columns and 800 three, 1199
    // gives three and 1200 four.
    for (const auto& [width, columns] :
         QList<std::pair<double, int>>{{420, 2}, {799, 2}, {800, 3}, {1199, 3}, {1200, 4}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(AchievementsController::columnsForWidth(width), columns);
    }
}

// Hands nothing to the system: keeps what it was given.
struct RecordingShareSheet : ShareSheet {
    QStringList texts;
    QString sharePng(const QByteArray& png, const QString& stem, const QString&, const QString& text) override {
        texts << text;
        // The answer is made from the stem and the image size, so the caller gets a non-empty
        // result although no file is written.
        return stem + QString::number(png.size());
    }
};

const QByteArray kScreenScene = R"(
    import QtQuick
    import Korvalune
    AchievementsScreen {})";

// The screen over the real tracker, in French, at a desktop width.
class AchievementsScreenTest : public AchievementTest {
protected:
    // The base fixture goes first, because the preferences and the clock registered here come from
    // it. The tracker is left out on purpose: open() adds it, and the test of a failed load
    // depends on its absence.
    void SetUp() override {
        AchievementTest::SetUp();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
        serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        serviceLocator().registerSingleton<ShareSheet>(std::static_pointer_cast<ShareSheet>(sheet));
    }
    void TearDown() override {
        // The scene is destroyed while the services and the base fixture still exist, so nothing
        // in it outlives what it uses.
        scene.root.reset();
        serviceLocator().reset();
        AchievementTest::TearDown();
    }
    // Registers the tracker if it is not there yet, loads the screen and returns once the first
    // load is over and its events have run. The result is null when the scene does not load, so
    // callers check it before use.
    AchievementsController* open(int width = 1280) {
        if (!serviceLocator().isRegistered<AchievementTracker>())
            serviceLocator().registerSingleton<AchievementTracker>(tracker);
        QQuickItem* root = scene.load(kScreenScene, width, 800);
        EXPECT_TRUE(root) << scene.errors.toStdString();
        if (!root) return nullptr;
        auto* controller = root->property("controller").value<AchievementsController*>();
        EXPECT_TRUE(spinUntil([&] { return !controller->loading(); }));
        drainEvents();
        return controller;
    }
    static QStringList ids(const AchievementListModel* model) {
        QStringList list;
        for (const auto& row : model->rows()) list << row.progress.achievement->id;
        return list;
    }
    // Looks an entry up by id, because its row changes as entries unlock. An id that is not in the
    // model gives an invalid QVariant.
    static QVariant role(const AchievementListModel* model, const QString& id, int role) {
        for (int i = 0; i < model->count(); ++i)
            if (model->rows()[i].progress.achievement->id == id) return model->data(model->index(i), role);
        return {};
    }
    // A missing item yields a marker text, so a comparison fails with a readable message instead
    // of reading through a null pointer.
    QString text(const char* name) {
        QQuickItem* item = scene.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    std::shared_ptr<RecordingShareSheet> sheet = std::make_shared<RecordingShareSheet>();
    QmlScene scene;
};

TEST_F(AchievementsScreenTest, AFreshInstallShowsLevelOneAndEveryTabInCatalogueOrder) {
    AchievementsController* controller = open();
    ASSERT_TRUE(controller);
    // The visit itself is counted once the lists are shown, and the screen follows that unlock at once.
    EXPECT_TRUE(
        spinUntil([&] { return object(AchievementTracker::kProgress).value("achievement_screen").toInt() == 1; }));
    // The stored counter and the drawn count are awaited separately, since the screen catches up
    // with the tracker through events.
    EXPECT_TRUE(spinUntil([&] { return text("achievementsCount") == "1/100"; }))
        << text("achievementsCount").toStdString();
    EXPECT_EQ(text("achievementsLevel"), "1");
    EXPECT_EQ(text("achievementsTitle"), "Novice");
    EXPECT_EQ(text("achievementsScore"), "Score 100 · Niveau 1");
    EXPECT_EQ(text("achievementsLevelPercent"), "33%");

    // The position in this list is the tab's index; the first tab has no category and holds every
    // entry.
    const QList<std::optional<AchievementCategory>> tabs{std::nullopt,
                                                         AchievementCategory::watching,
                                                         AchievementCategory::marathon,
                                                         AchievementCategory::explorer,
                                                         AchievementCategory::genre,
                                                         AchievementCategory::collector,
                                                         AchievementCategory::special};
    for (int t = 0; t < tabs.size(); ++t) {
        SCOPED_TRACE(t);
        // Unlocked entries come first (the visit's own), the rest in catalogue order.
        QStringList expected;
        for (const Achievement& a : AchievementsCatalog::achievements())
            if ((!tabs[t] || a.category == *tabs[t]) && a.id != "achievement_screen") expected << a.id;
        // The visit's own entry was left out above and is put in front here, but only for the tabs
        // that hold it: the one without a category and the one of its own category.
        for (const Achievement& a : AchievementsCatalog::achievements())
            if (a.id == "achievement_screen" && (!tabs[t] || a.category == *tabs[t])) expected.prepend(a.id);
        EXPECT_EQ(ids(controller->tab(t)), expected);
    }
    EXPECT_EQ(controller->tab(0)->count(), 100);
    // Secret entries keep their title and description to themselves.
    const AchievementListModel* all = controller->tab(0);
    EXPECT_EQ(role(all, "marathon_24h", AchievementListModel::ShownTitleRole).toString(), "???");
    EXPECT_EQ(role(all, "marathon_24h", AchievementListModel::ShownDescriptionRole).toString(), "Trophée secret");
    EXPECT_EQ(role(all, "watch_10", AchievementListModel::ShownTitleRole).toString(), "Curieux");
    EXPECT_EQ(role(all, "watch_10", AchievementListModel::PercentRole).toInt(), 0);
}

TEST_F(AchievementsScreenTest, UnlocksFollowTheValuesAndDatedOnesComeFirst) {
    // valentine and new_year are hidden; valentine's unlock was recorded yesterday, new_year's never;
    // cast_first was recorded but its counter is now below its target.
    setCounter("valentine", 1);
    setCounter("new_year", 1);
    setObject(AchievementTracker::kUnlocked, {{"valentine", AchievementTracker::timeText(clock->now().addDays(-1))},
                                              {"cast_first", AchievementTracker::timeText(clock->now().addDays(-2))}});
    AchievementsController* controller = open();
    ASSERT_TRUE(controller);
    const AchievementListModel* all = controller->tab(0);
    // The visit unlocks its own entry today, so it leads the dated ones.
    EXPECT_TRUE(spinUntil([&] { return text("achievementsCount") == "3/100"; }))
        << text("achievementsCount").toStdString();
    // Today's visit leads, yesterday's valentine follows and new_year comes last because it has no
    // date. cast_first has a recorded date but a counter below its target, so it is neither here
    // nor in the count of 3.
    EXPECT_EQ(ids(all).mid(0, 3), (QStringList{"achievement_screen", "valentine", "new_year"}));
    EXPECT_EQ(role(all, "valentine", AchievementListModel::DateTextRole).toString(), "Hier");
    EXPECT_EQ(role(all, "new_year", AchievementListModel::ShownTitleRole).toString(), "Bonne année !");
    // Once unlocked, a hidden entry no longer counts as secret and shows its real title.
    EXPECT_EQ(role(all, "new_year", AchievementListModel::SecretRole).toBool(), false);
    EXPECT_EQ(role(all, "cast_first", AchievementListModel::UnlockedRole).toBool(), false);

    // The hidden entry, unlocked, opens with its share button; sharing counts as sharing content.
    QQuickItem* card = scene.find("achievementCard_new_year");
    ASSERT_TRUE(card);
    click(card);
    drainEvents();
    EXPECT_EQ(text("achievementDetailTitle"), "Bonne année !");
    QQuickItem* share = scene.find("achievementShare");
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isVisible());
    // Attached before the click, so the signal cannot be missed. The sheet is read only after it
    // arrives, as sharing may finish later than the click.
    SignalRecorder shared(controller, &AchievementsController::shared);
    click(share);
    ASSERT_TRUE(spinUntil([&] { return shared.count() == 1; }));
    EXPECT_EQ(sheet->texts, QStringList{"🏆 Bonne année ! — Regarder le 1er janvier"});
    EXPECT_TRUE(spinUntil([&] { return object(AchievementTracker::kProgress).value("share_content").toInt() == 1; }));

    // A locked entry has no share button.
    QMetaObject::invokeMethod(scene.find("achievementDetail"), "close");
    // Calls the controller directly, past the missing button: it must refuse a locked entry
    // itself, and the sheet still holds just the one earlier text.
    controller->share("watch_10");
    drainEvents();
    EXPECT_EQ(sheet->texts.size(), 1);
}

TEST_F(AchievementsScreenTest, AFailedLoadShowsAnErrorWithRetryAndBackClosesTheScreen) {
    // Without a tracker the load fails.
    QQuickItem* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            property int closes: 0
            property alias controller: screen.controller
            AchievementsScreen { id: screen; anchors.fill: parent; onClosed: parent.closes++ }
        })",
                                  900, 700);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* controller = root->property("controller").value<AchievementsController*>();
    ASSERT_TRUE(spinUntil([&] { return !controller->loading(); }));
    EXPECT_TRUE(controller->failed());
    EXPECT_TRUE(scene.find("achievementsError")->isVisible());
    EXPECT_FALSE(scene.find("achievementsLoading")->isVisible());

    // The same controller gets its dependencies and loads again, so the error has to disappear
    // from the screen already shown, without a new scene.
    controller->setDependencies({tracker, clock, sheet});
    controller->retry();
    ASSERT_TRUE(spinUntil([&] { return !controller->loading(); }));
    EXPECT_FALSE(controller->failed());
    EXPECT_EQ(controller->tab(0)->count(), 100);
    EXPECT_FALSE(scene.find("achievementsError")->isVisible());

    // The back request must be reported as handled and must close the screen exactly once.
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    EXPECT_EQ(root->property("closes").toInt(), 1);
}

} // namespace
