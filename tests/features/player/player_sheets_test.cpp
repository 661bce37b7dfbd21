/*
 * Loads a small QML screen in a test window, opens the player's sheets over it and checks what
 * each choice changes in the preferences, the fake engine, the sleep timer and the screen. The
 * fixture registers its services in the service locator before the QML is loaded and keeps
 * references to some of them, so a test can inspect the same objects the sheets use. The screen's
 * functions add to its calls and notices lists, which the fixture reads back as strings. Sheets
 * open and close over several turns of the event loop, so the tests wait for a state instead of
 * reading it at once. The last test leaves the sheets aside and reads the track model directly.
 */
#include "../../core/player/fake_player_engine.h"
#include "support/qml_harness.h"
#include "core/di/service_locator.h"
#include "core/player/external_players.h"
#include "core/player/player_manager.h"
#include "core/services/sleep_timer_service.h"
#include "features/player/presentation/track_selector_model.h"
#include "platform/external_programs.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// A statically linked QML plugin is registered only when it is imported by name; without this,
// "import Korvalune" in the screen below could not be resolved.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace
// beside QString, outside the anonymous one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A machine with no external player: the lookup gives an empty path and a start fails, which
// drives the tiles to their error messages.
class NoPrograms : public ProcessRunner {
public:
    QString findProgram(const QString&, const QStringList&) const override { return {}; }
    // The comma operator counts the attempt first and then yields false, so a start is both
    // recorded and reported as failed.
    bool startDetached(const QString&, const QStringList&) override { return ++starts, false; }
    int starts = 0;
};

// Refuses each address, so that together with NoPrograms no way of opening the stream is left.
class NoOpener : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

// A player screen stand-in: the controller's actions as counters, and the sheets opened over it.
const char* kScreen = R"(
    import QtQuick
    import Korvalune
    Item {
        id: screen
        property var calls: []
        property var notices: []
        property int styleChanges: 0
        property var player: null
        function note(name) { calls.push(name); calls = calls }
        function showControls() { note("show") }
        function cancelHideTimer() { note("cancel") }
        function scheduleHide() { note("schedule") }
        function openSubtitles() { sheets.showSubtitleStyleSheet(screen, cancelHideTimer, scheduleHide, () => styleChanges++, showControls) }
        function openTracks() { sheets.showTrackSelectorSheet(screen, cancelHideTimer, scheduleHide, showControls, player) }
        function openExternal(address) { sheets.showExternalPlayerSheet(screen, cancelHideTimer, scheduleHide, showControls, address) }
        PlayerSheets { id: sheets }
        PlayerSleepTimerButton { objectName: "sleepButton"; showControls: screen.showControls }
        Connections {
            target: AppNotice
            function onPosted(text, kind, ms) { notices.push(kind + " " + text); notices = notices }
        }
    })";

class PlayerSheets : public ::testing::Test {
protected:
    void SetUp() override {
        auto& l = serviceLocator();
        // Drops whatever an earlier test registered, as the locator is shared by the whole
        // process.
        l.reset();
        l.registerSingleton<PreferencesStore>(preferences);
        // The first argument resolves an address; here it hands the address back unchanged.
        l.registerSingleton<ExternalPlayers>(std::make_shared<ExternalPlayers>(
            [](QString a) -> QCoro::Task<QString> { co_return a; }, runner, std::make_shared<NoOpener>()));
        l.registerSingleton<SleepTimerService>(sleepTimer);
        root = scene.load(kScreen, 900, 700);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use root
        // without checking it for null.
        ASSERT_TRUE(root) << scene.errors.toStdString();
    }
    void TearDown() override { serviceLocator().reset(); }

    // Sends a full key stroke, since a button clicks on the release and not on the press.
    // sendEvent delivers at once and takes no ownership, which is why the events can live on the
    // stack; drainEvents then runs what the stroke has queued.
    void press(int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &down);
        QCoreApplication::sendEvent(scene.window.get(), &up);
        drainEvents();
    }
    // Focuses a control of an open sheet and presses it from the keyboard.
    void activate(const char* name) {
        // A failed ASSERT leaves only this helper: the calling test goes on and reports its later
        // checks as well.
        QQuickItem* item = scene.find(name);
        ASSERT_TRUE(item) << name;
        // Forcing the focus also activates the enclosing focus scopes, which a control inside a
        // sheet needs before the window sends it keys.
        item->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(item->hasActiveFocus()) << name;
        press(Qt::Key_Space);
    }
    // Sheets hang from the screen, or from the window for the bottom bar's button.
    QObject* sheet(const char* name) {
        // Null means that no such sheet exists under either parent, and the tests use this to see
        // that a closed sheet is gone.
        if (auto* found = root->findChild<QObject*>(name)) return found;
        return scene.window->contentItem()->findChild<QObject*>(name);
    }
    QStringList calls() { return root->property("calls").toStringList(); }
    // Each entry is the notice's kind, a space and its text, such as "error MX Player non
    // trouvé.".
    QStringList notices() { return root->property("notices").toStringList(); }
    // Once open, the sheet's picture goes to the gallery folder when one is given.
    bool opened(const char* name) {
        // The sheet is looked up again at each turn because it may not exist yet. "opened" turns
        // true only once the enter transition is over, so later key presses and the picture meet a
        // settled sheet.
        if (!spinUntil([&] { return sheet(name) && sheet(name)->property("opened").toBool(); })) return false;
        const QString out = qEnvironmentVariable("KRV_GALLERY_DIR");
        if (!out.isEmpty() && QDir().mkpath(out + "/player"))
            scene.window->grabWindow().save(out + "/player/" + name + ".png");
        return true;
    }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<NoPrograms> runner = std::make_shared<NoPrograms>();
    // Must be declared before sleepTimer, whose initializer takes this clock; members are
    // initialized in the order of declaration.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // The player lookup finds none, so the timer runs without a volume to change, and the fake
    // clock lets a test move time by hand.
    std::shared_ptr<SleepTimerService> sleepTimer =
        std::make_shared<SleepTimerService>([]() -> PlayerManager* { return nullptr; }, clock);
    // Declared after the services so that it is destroyed before them: the QML goes while the
    // preferences and the timer still exist.
    QmlScene scene;
    QQuickItem* root = nullptr;
};

} // namespace

TEST_F(PlayerSheets, SubtitleChoicesShowAtOnceAreStoredAndTellTheScreen) {
    QMetaObject::invokeMethod(root, "openSubtitles");
    ASSERT_TRUE(opened("subtitleStyleSheet"));
    // Opening shows the controls and then holds their hide delay; "schedule" must not appear until
    // the sheet closes.
    EXPECT_EQ(calls(), (QStringList{"show", "cancel"}));
    QQuickItem* preview = scene.find("subtitlePreview");
    ASSERT_TRUE(preview);
    // Nothing is stored yet, so the preview starts from the defaults: white text at 19 pixels.
    EXPECT_EQ(preview->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(preview->property("font").value<QFont>().pixelSize(), 19);

    // The preview and the preferences must change while the sheet is still open. Each of these two
    // choices runs the style callback once, hence the count of 2 below.
    activate("backgroundChip2");
    activate("colorChip1");
    EXPECT_EQ(preview->property("color").value<QColor>(), QColor(0xFF, 0xFF, 0x00));
    // The background is painted by the preview's parent item, so the solid choice shows there as
    // fully opaque black.
    EXPECT_EQ(preview->parentItem()->property("color").value<QColor>(), QColor(0, 0, 0, 0xFF));
    EXPECT_EQ(preferences->getString("subtitle_background"), "solid");
    EXPECT_EQ(preferences->getString("subtitle_color"), "yellow");
    EXPECT_EQ(root->property("styleChanges").toInt(), 2);
    EXPECT_TRUE(scene.find("backgroundChip2")->property("selected").toBool());
    EXPECT_FALSE(scene.find("backgroundChip1")->property("selected").toBool());

    activate("fontSizeChip3");
    auto* model = sheet("subtitleStyleSheet")->property("model").value<QObject*>();
    // Read from the model because QFont keeps its pixel size as an integer and would lose the .4.
    EXPECT_NEAR(model->property("previewSize").toDouble(), 32.4, 1e-9);
    EXPECT_EQ(preferences->getString("subtitle_font_size"), "extraLarge");

    press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return calls().size() == 3; }));
    EXPECT_EQ(calls().last(), "schedule");
}

TEST_F(PlayerSheets, TrackChipsFollowThePlayerAndAChoiceClosesTheSheet) {
    FakePlayerEngine* engine = nullptr;
    // The manager owns the engine and the test keeps a plain pointer to it, valid only while the
    // manager lives. The factory has to run inside the constructor, since the next lines already
    // write through that pointer.
    PlayerManager player(preferences, clock, [&engine](const EngineConfig& config) {
        auto e = std::make_unique<FakePlayerEngine>(config);
        engine = e.get();
        return e;
    });
    // Ids are counted per type, so audio 1 and subtitle 1 are two different tracks. The values are
    // set before the sheet opens because the lists are read at that moment.
    engine->values["track-list"] =
        R"([{"id":1,"type":"audio","lang":"fra"},{"id":1,"type":"sub","title":"<i>Forced</i>"}])";
    engine->values["aid"] = "1";
    engine->values["sid"] = "no";
    root->setProperty("player", QVariant::fromValue<QObject*>(&player));
    QMetaObject::invokeMethod(root, "openTracks");
    ASSERT_TRUE(opened("trackSelectorSheet"));
    // One audio track gives three chips: the engine's auto and no entries and then "fra", so aid 1
    // is chip 2.
    EXPECT_EQ(scene.find("audioRow")->property("count").toInt(), 3);
    EXPECT_FALSE(scene.find("noAlternativeTrack")->isVisible());
    EXPECT_TRUE(scene.find("audioChip2")->property("selected").toBool());
    EXPECT_EQ(scene.find("audioChip2")->property("text").toString(), "fra");
    // "none" and the engine's own "no" entry are both selected.
    EXPECT_TRUE(scene.find("subtitleNoneChip")->property("selected").toBool());
    EXPECT_TRUE(scene.find("subtitleChip1")->property("selected").toBool());
    // The tags in the title stay plain characters in the chip's text.
    EXPECT_EQ(scene.find("subtitleChip2")->property("text").toString(), "<i>Forced</i>");

    activate("subtitleChip2");
    // The engine receives the track's id, 1, and not the chip's position, 2.
    EXPECT_EQ(engine->values.value("sid"), "1");
    ASSERT_TRUE(spinUntil([&] { return !sheet("trackSelectorSheet"); }));
    EXPECT_EQ(calls(), (QStringList{"show", "cancel", "schedule"}));
}

TEST_F(PlayerSheets, ExternalPlayerFailuresShowTheirMessageAndDismissalRestartsTheHideDelay) {
    // Untyped parameters of a QML function are QVariants, so the argument must be passed as one
    // for the call to match.
    QMetaObject::invokeMethod(root, "openExternal", Q_ARG(QVariant, "http://tv.example/live/1.ts"));
    ASSERT_TRUE(opened("externalPlayerSheet"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !sheet("externalPlayerSheet"); }));
    EXPECT_EQ(calls(), (QStringList{"show", "cancel", "schedule"}));
    EXPECT_TRUE(notices().isEmpty());

    struct Case {
        const char* tile;
        const char* message;
    };
    for (const Case& c : {Case{"vlcTile", "VLC non trouvé. Installez VLC pour utiliser cette option."},
                          Case{"mxPlayerTile", "MX Player non trouvé."}}) {
        SCOPED_TRACE(c.tile);
        QMetaObject::invokeMethod(root, "openExternal", Q_ARG(QVariant, "http://tv.example/live/1.ts"));
        ASSERT_TRUE(opened("externalPlayerSheet"));
        activate(c.tile);
        const QString notice = QStringLiteral("error ") + QString::fromUtf8(c.message);
        // Waits for both effects, whichever comes first. Comparing the whole list afterwards also
        // catches a message posted twice.
        ASSERT_TRUE(spinUntil([&] { return !sheet("externalPlayerSheet") && !notices().isEmpty(); }));
        EXPECT_EQ(notices(), QStringList{notice}) << "told once, on the app's snack bar";
        // Reopening the sheet left "cancel" as the last call, so "schedule" here can only come
        // from this case's closing.
        EXPECT_EQ(calls().last(), "schedule");
        // Emptied so that the next case cannot be satisfied by this one's notice.
        root->setProperty("notices", QVariantList{});
    }
}

TEST_F(PlayerSheets, SleepTimerSheetStartsShowsAndCancels) {
    QQuickItem* button = scene.find("sleepButton");
    EXPECT_EQ(button->property("tooltipText").toString(), "Minuterie de veille");
    activate("sleepButton");
    ASSERT_TRUE(opened("sleepTimerSheet"));
    EXPECT_EQ(calls(), QStringList{"show"}); // the hide delay is not held for this sheet
    EXPECT_FALSE(scene.find("sleepTimerActiveBox")->isVisible());
    for (int minutes : {15, 30, 45, 60, 90, 120})
        EXPECT_TRUE(scene.find(qPrintable(QString("sleepChip%1").arg(minutes))));

    activate("sleepChip15");
    EXPECT_TRUE(sleepTimer->isActive());
    EXPECT_EQ(sleepTimer->remainingSeconds(), 900);
    ASSERT_TRUE(spinUntil([&] { return !sheet("sleepTimerSheet"); }));
    // 15 minutes are 900 seconds; one second later 899 are left, shown as 14:59.
    clock->advance(1s);
    EXPECT_EQ(button->property("tooltipText").toString(), "Veille: 14:59");
    EXPECT_EQ(button->property("iconColor").value<QColor>(), QColor(0x8B, 0x5C, 0xF6));

    activate("sleepButton");
    ASSERT_TRUE(opened("sleepTimerSheet"));
    EXPECT_TRUE(scene.find("sleepTimerActiveBox")->isVisible());
    activate("sleepTimerCancel");
    EXPECT_FALSE(sleepTimer->isActive());
    EXPECT_EQ(button->property("tooltipText").toString(), "Minuterie de veille");
}

// Each reading of the player replaces both lists; the subtitles keep their "none" row first.
TEST_F(PlayerSheets, TrackListsAreReadAgainAtEachRefresh) {
    FakePlayerEngine* engine = nullptr;
    PlayerManager player(preferences, clock, [&engine](const EngineConfig& config) {
        auto e = std::make_unique<FakePlayerEngine>(config);
        engine = e.get();
        return e;
    });
    TrackSelectorModel model;
    model.setPlayer(&player);
    // The testers listen to the models' change signals, so they are attached before the first
    // refresh; Fatal aborts at the first broken model rule.
    QAbstractItemModelTester audioTester(model.audioTracks(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester subtitleTester(model.subtitleTracks(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Writes each row as its label, or "none", with "!" added when it is selected, so that one
    // comparison covers order, labels and selection.
    const auto rows = [](const TrackListModel& list) {
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i) {
            const QModelIndex at = list.index(i);
            out << (at.data(TrackListModel::NoneRole).toBool() ? "none"
                                                               : at.data(TrackListModel::LabelRole).toString()) +
                       (at.data(TrackListModel::SelectedRole).toBool() ? "!" : "");
        }
        return out;
    };
    EXPECT_EQ(model.subtitleTracks()->count(), 0) << "nothing read before the sheet opens";

    engine->values["track-list"] = R"([{"id":1,"type":"audio","lang":"fra"},{"id":2,"type":"audio","lang":"eng"},
                                      {"id":1,"type":"sub","title":"Forced"}])";
    engine->values["aid"] = "2";
    engine->values["sid"] = "no";
    model.refresh();
    EXPECT_EQ(rows(*model.audioTracks()), (QStringList{"Audio auto", "Audio no", "fra", "eng!"}));
    EXPECT_EQ(rows(*model.subtitleTracks()), (QStringList{"none!", "Sub auto", "Sub no!", "Forced"}));
    // The "none" row carries the id "no", like the engine's own entry, which is why both are
    // marked while sid is "no".
    EXPECT_EQ(model.subtitleTracks()->index(0).data(TrackListModel::TrackIdRole).toString(), "no");
    EXPECT_EQ(model.subtitleTracks()->index(3).data(TrackListModel::TrackIdRole).toString(), "1");

    // Changing the engine alone does not touch the model; the refresh moves the mark, and the row
    // counts stay the same because the lists are replaced, not extended.
    engine->values["sid"] = "1";
    model.refresh();
    EXPECT_EQ(rows(*model.subtitleTracks()), (QStringList{"none", "Sub auto", "Sub no", "Forced!"}));
    EXPECT_EQ(rows(*model.audioTracks()), (QStringList{"Audio auto", "Audio no", "fra", "eng!"}));
}
