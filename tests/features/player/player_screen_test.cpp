#include "../../core/player/fake_player_engine.h"
#include "support/qml_harness.h"
#include "core/player/player_manager.h"
#include "features/player/presentation/player_controller.h"
#include "features/player/presentation/player_screen_controller.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

// The player screen as the router shows it, inside an item that stands for the shell: it counts every
// key that gets past the player.
class PlayerScreenQmlTest : public ::testing::Test {
protected:
    PlayerScreenQmlTest() {
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(preferences);
        serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        manager = std::make_shared<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            auto e = std::make_unique<FakePlayerEngine>(config);
            engine = e.get();
            return e;
        });
        serviceLocator().registerSingleton<PlayerManager>(manager);
    }
    ~PlayerScreenQmlTest() override { serviceLocator().reset(); }

    QQuickItem* open(const PlayerArgs& args, int width = 1280) {
        QQuickItem* root = scene.load(R"(
            import QtQuick
            import Korvalune
            Item {
                id: shell
                property int shellKeys: 0
                property var playerArgs
                Keys.onPressed: (event) => { shell.shellKeys++ }
                Loader {
                    objectName: "loader"
                    anchors.fill: parent
                    active: shell.playerArgs !== undefined
                    sourceComponent: PlayerScreen { args: shell.playerArgs }
                }
            })",
                                      width, 720);
        EXPECT_TRUE(root) << scene.errors.toStdString();
        if (!root) return nullptr;
        root->setProperty("playerArgs", args.toVariant());
        player = scene.find("playerScreen");
        EXPECT_TRUE(player);
        screen = player ? player->findChild<PlayerScreenController*>() : nullptr;
        scene.window->grabWindow();
        return root;
    }
    bool shown(const char* name) {
        QQuickItem* item = scene.find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) { return scene.find(name)->property("text").toString(); }
    void key(int k) { QTest::keyClick(scene.window.get(), static_cast<Qt::Key>(k)); }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PlayerManager> manager;
    FakePlayerEngine* engine = nullptr;
    QmlScene scene;
    QQuickItem* player = nullptr;
    PlayerScreenController* screen = nullptr;
};

PlayerArgs live() {
    PlayerArgs a;
    a.streamUrl = "http://127.0.0.1:1/live/1.ts";
    a.title = "<i>Chaîne</i>";
    a.isLive = true;
    a.channelId = "1";
    return a;
}

PlayerArgs film() {
    PlayerArgs a;
    a.streamUrl = "http://127.0.0.1:1/movie/1.mp4";
    a.title = "Film";
    a.vodId = "1";
    return a;
}

} // namespace

TEST_F(PlayerScreenQmlTest, LiveAndMovieLayouts) {
    struct Case {
        PlayerArgs args;
        double position, duration;
        bool seekable;
        const char* time;
    };
    for (const Case& c : {Case{live(), 65, 0, false, "01:05"}, Case{film(), 3725, 4000, true, "1:02:05 / 1:06:40"}}) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(open(c.args));
        engine->report(c.position, c.duration);
        Q_EMIT engine->durationChanged(c.duration);
        for (const char* name : {"playerSeekBar", "transportRow", "playerSpeedButton"})
            EXPECT_EQ(shown(name), c.seekable) << name;
        EXPECT_EQ(shown("livePlayPauseButton"), !c.seekable);
        EXPECT_EQ(shown("liveBadge"), !c.seekable);
        EXPECT_EQ(text("timeText"), c.time);
        // Markup in a title is shown as it is.
        EXPECT_EQ(scene.find("playerTitle")->property("textFormat").toInt(), Qt::PlainText);
    }
}

TEST_F(PlayerScreenQmlTest, SeekBarDragSeeksOnceOnRelease) {
    ASSERT_TRUE(open(film()));
    engine->seekMoves = false;
    auto* bar = scene.find("playerSeekBar");
    EXPECT_EQ(bar->property("value").toDouble(), 0.0); // duration 0
    engine->report(100, 1000);
    Q_EMIT engine->durationChanged(1000);
    EXPECT_NEAR(bar->property("value").toDouble(), 0.1, 1e-9);

    scene.window->grabWindow();
    const double left = bar->property("leftPadding").toDouble();
    const double span = bar->property("availableWidth").toDouble();
    const QPointF y(0, bar->height() / 2);
    auto at = [&](double fraction) { return bar->mapToScene(QPointF(left + fraction * span, 0) + y).toPoint(); };
    QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, at(0.1));
    QTest::mouseMove(scene.window.get(), at(0.3));
    QTest::mouseMove(scene.window.get(), at(0.5));
    for (double p : {101.0, 102.0, 103.0}) engine->report(p, 1000);
    EXPECT_NEAR(bar->property("value").toDouble(), 0.5, 0.01);
    EXPECT_TRUE(engine->seeks.isEmpty());
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, at(0.5));
    ASSERT_EQ(engine->seeks.size(), 1);
    EXPECT_NEAR(engine->seeks.first(), 500, 10);
}

TEST_F(PlayerScreenQmlTest, VolumeIconAndSpeedButton) {
    ASSERT_TRUE(open(film()));
    auto* volume = scene.find("volumeButton");
    for (double level : {0.0, 1.0, 100.0}) {
        SCOPED_TRACE(level);
        engine->setVolume(level);
        EXPECT_EQ(volume->property("iconName").toString(), level == 0 ? "volume_off" : "volume_up");
    }
    auto* speed = scene.find("playerSpeedButton");
    for (int i = 0; i < 3; ++i) click(speed);
    EXPECT_EQ(speed->property("text").toString(), "4.0x");
    scene.window->grabWindow();
    const QPoint centre = speed->mapToScene(QPointF(speed->width() / 2, speed->height() / 2)).toPoint();
    QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, centre);
    spinUntil([&] { return speed->property("text").toString() == "1.0x"; }, 3s);
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(speed->property("text").toString(), "1.0x");
    click(speed);
    EXPECT_EQ(speed->property("text").toString(), "1.5x");
}

TEST_F(PlayerScreenQmlTest, PlayerKeysStayWithThePlayerAndEscapeLeavesOnce) {
    QQuickItem* shell = open(live());
    ASSERT_TRUE(shell);
    QSignalSpy leave(screen, &PlayerScreenController::leaveRequested);
    player->forceActiveFocus();
    const bool playing = engine->playing_;
    key(Qt::Key_Space);
    EXPECT_NE(engine->playing_, playing);
    key(Qt::Key_F11);
    key(Qt::Key_Up);
    EXPECT_EQ(shell->property("shellKeys").toInt(), 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(leave.size(), 1);
    EXPECT_EQ(shell->property("shellKeys").toInt(), 0);
    // A key the player does not use goes on as before.
    key(Qt::Key_Q);
    EXPECT_EQ(shell->property("shellKeys").toInt(), 1);
}

TEST_F(PlayerScreenQmlTest, KeysWorkWithHiddenControlsAndFocusNeverRestsOnBack) {
    ASSERT_TRUE(open(film()));
    engine->report(100, 4000);
    Q_EMIT engine->durationChanged(4000);
    QSignalSpy leave(screen, &PlayerScreenController::leaveRequested);
    // A control of the top bar had the focus when the controls hid.
    QQuickItem* back = scene.find("playerBack");
    ASSERT_TRUE(back);
    back->forceActiveFocus(Qt::TabFocusReason);
    clock->advance(3s);
    ASSERT_FALSE(screen->controller()->controlsVisible());
    EXPECT_TRUE(player->hasActiveFocus());

    // Space with the controls hidden: it pauses and brings them back.
    const bool playing = engine->playing_;
    key(Qt::Key_Space);
    EXPECT_NE(engine->playing_, playing);
    EXPECT_TRUE(screen->controller()->controlsVisible());
    // With the controls up Space and Return still act on the video, never through the back arrow.
    key(Qt::Key_Space);
    EXPECT_EQ(engine->playing_, playing);
    key(Qt::Key_Return);
    EXPECT_NE(engine->playing_, playing);
    key(Qt::Key_Right);
    EXPECT_EQ(engine->seeks.value(engine->seeks.size() - 1), 110);
    EXPECT_TRUE(leave.isEmpty());
    EXPECT_FALSE(back->hasActiveFocus());
    // Tab goes into the controls on play/pause.
    key(Qt::Key_Tab);
    EXPECT_TRUE(scene.find("playPauseButton")->hasActiveFocus());

    // Hidden again: the focus is back on the video. Tab brings the controls back on play/pause, never
    // on the back arrow, so the Space after it pauses instead of leaving.
    clock->advance(3s);
    ASSERT_FALSE(screen->controller()->controlsVisible());
    EXPECT_TRUE(player->hasActiveFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(screen->controller()->controlsVisible());
    EXPECT_TRUE(scene.find("playPauseButton")->hasActiveFocus());
    const bool before = engine->playing_;
    key(Qt::Key_Space);
    EXPECT_NE(engine->playing_, before);
    EXPECT_TRUE(leave.isEmpty());

    // The pointer moving over the hidden controls shows them.
    clock->advance(3s);
    ASSERT_FALSE(screen->controller()->controlsVisible());
    QTest::mouseMove(scene.window.get(), QPoint(600, 300));
    QTest::mouseMove(scene.window.get(), QPoint(640, 320));
    EXPECT_TRUE(spinUntil([&] { return screen->controller()->controlsVisible(); }, 2s));
}

TEST_F(PlayerScreenQmlTest, ErrorCardHasItsOwnWayBack) {
    ASSERT_TRUE(open(film()));
    for (int i = 0; i < 10 && !screen->failed(); ++i) Q_EMIT engine->loadFailed("loading failed");
    ASSERT_TRUE(shown("playerError"));
    EXPECT_TRUE(shown("playerErrorBack"));
    // The user's language, not the engine's.
    EXPECT_FALSE(screen->errorText().contains("loading failed"));
    // Still there once the controls have hidden.
    clock->advance(10s);
    EXPECT_TRUE(shown("playerErrorBack"));
}

TEST_F(PlayerScreenQmlTest, NextUpCardPlaysNowAndFinalFailureShowsRetry) {
    PlayerArgs a = film();
    a.vodId.reset();
    for (int i = 0; i < 2; ++i) {
        PlayerArgs e;
        e.streamUrl = QString("http://127.0.0.1:1/series/%1.mkv").arg(i);
        e.title = QString("Épisode %1").arg(i + 1);
        a.episodes.push_back(e);
    }
    a.episodeIndex = 0;
    ASSERT_TRUE(open(a));
    QSignalSpy replace(screen, &PlayerScreenController::replaceRequested);
    engine->report(275, 300);
    ASSERT_TRUE(spinUntil([&] { return scene.find("nextUpPlayNow") != nullptr; }, 5s));
    EXPECT_EQ(text("nextUpTitle"), "Épisode 2");
    clock->advance(3s);
    EXPECT_EQ(text("nextUpCountdown"), "Suivant dans 7 s");
    click(scene.find("nextUpPlayNow"));
    EXPECT_EQ(replace.size(), 1);

    ASSERT_TRUE(open(film()));
    engine->setBuffering(true);
    EXPECT_TRUE(shown("bufferingSpinner"));
    for (int i = 0; i < 10 && !screen->failed(); ++i) Q_EMIT engine->loadFailed("Flux indisponible");
    EXPECT_FALSE(shown("bufferingSpinner"));
    EXPECT_TRUE(shown("playerError"));
    const auto opened = engine->opened.size();
    click(scene.find("errorRetry"));
    EXPECT_GT(engine->opened.size(), opened);
    EXPECT_FALSE(shown("playerError"));
}

TEST_F(PlayerScreenQmlTest, BottomBarButtonsOpenTheirSheetsOnARealClick) {
    for (const PlayerArgs& args : {live(), film()}) {
        SCOPED_TRACE(args.title.toStdString());
        ASSERT_TRUE(open(args));
        for (auto [button, sheet] : {std::pair{"subtitleStyleButton", "subtitleStyleSheet"},
                                     std::pair{"tracksButton", "trackSelectorSheet"}}) {
            SCOPED_TRACE(button);
            screen->controller()->showControls();
            QQuickItem* item = scene.find(button);
            ASSERT_TRUE(item);
            scene.window->grabWindow();
            const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            // As a user's mouse: it rests on the button first, long enough for the tooltip.
            QTest::mouseMove(scene.window.get(), centre);
            spinUntil([] { return false; }, 700ms);
            QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, centre);
            QObject* opened = nullptr;
            EXPECT_TRUE(spinUntil([&] { return (opened = player->findChild<QObject*>(sheet)) != nullptr; }, 2s));
            // The open sheet holds the controls up.
            clock->advance(5s);
            EXPECT_TRUE(screen->controller()->controlsVisible());
            if (opened) QMetaObject::invokeMethod(opened, "close");
            spinUntil([] { return false; }, 300ms);
        }
    }
}

// The controls hid while a popup of the player was open (one that does not hold them up), or once it
// closed. The pointer then stands where it chose in the popup: that is no move, and the controls stay down
// however many frames are drawn. The first move over the player brings them back and starts their hide
// delay again, as before the popup.
TEST_F(PlayerScreenQmlTest, OneMoveAfterAPopupClosedShowsTheHiddenControls) {
    ASSERT_TRUE(open(film()));
    auto* controller = screen->controller();
    struct Case {
        const char* button;
        const char* popup;
        bool holdsControls;
    };
    for (const Case& c :
         {Case{"playerCastButton", "castDevicePicker", false}, Case{"sleepTimerButton", "sleepTimerSheet", false},
          Case{"tracksButton", "trackSelectorSheet", true}, Case{"subtitleStyleButton", "subtitleStyleSheet", true},
          Case{"externalPlayerButton", "externalPlayerSheet", true}}) {
        SCOPED_TRACE(c.button);
        controller->showControls();
        QQuickItem* item = scene.find(c.button);
        ASSERT_TRUE(item);
        scene.window->grabWindow();
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(scene.window.get(), centre);
        click(item);
        QObject* sheet = nullptr;
        ASSERT_TRUE(spinUntil(
            [&] {
                // The sheets belong to the screen, the picker and the sleep timer's sheet to the window.
                sheet = player->findChild<QObject*>(c.popup);
                if (!sheet) sheet = scene.window->findChild<QObject*>(c.popup);
                return sheet && sheet->property("opened").toBool();
            },
            2s));
        // The pointer goes onto the popup. Where the controls hid behind it, it goes where the popup covers
        // them, as a receiver's row of the picker does: once the popup has gone the pointer rests on the
        // hidden controls, and the picture below gets it only with the next move.
        auto* panel = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));
        ASSERT_TRUE(panel);
        const QPoint inside =
            panel->mapToScene(QPointF(panel->width() / 2, c.holdsControls ? 12 : panel->height() - 12)).toPoint();
        QTest::mouseMove(scene.window.get(), inside);
        clock->advance(5s);
        EXPECT_EQ(controller->controlsVisible(), c.holdsControls);

        QPointer<QObject> closing = sheet;
        QMetaObject::invokeMethod(sheet, "close");
        clock->advance(5s);
        ASSERT_TRUE(spinUntil([&] { return !closing || !closing->property("visible").toBool(); }, 2s));
        ASSERT_FALSE(controller->controlsVisible());
        for (int i = 0; i < 5; ++i) scene.window->grabWindow();
        drainEvents(20);
        EXPECT_FALSE(controller->controlsVisible());

        QTest::mouseMove(scene.window.get(), QPoint(300, 300));
        EXPECT_TRUE(spinUntil([&] { return controller->controlsVisible(); }, 2s));
        clock->advance(3s);
        EXPECT_FALSE(controller->controlsVisible());
    }
}

// An episode autoplayed at the end of the one before, as the router moves: the next screen is made and
// started while the shared player still plays at the user's speed and volume, then the screen before goes.
// The next screen's controls show that state from its first frame, though the player announces none of it.
TEST_F(PlayerScreenQmlTest, TheNextEpisodesControlsShowThePlayersState) {
    std::vector<PlayerArgs> episodes;
    for (int i = 0; i < 2; ++i) {
        PlayerArgs e;
        e.streamUrl = QString("http://127.0.0.1:1/series/%1.mkv").arg(i);
        e.title = QString("Épisode %1").arg(i + 1);
        e.episodeId = QString::number(70 + i);
        episodes.push_back(e);
    }
    PlayerArgs first = episodes.front();
    first.episodes = episodes;
    first.episodeIndex = 0;
    QQuickItem* shell = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            id: shell
            property var firstArgs
            property var nextArgs
            property bool firstGone: false
            Loader {
                objectName: "firstLoader"
                anchors.fill: parent
                active: shell.firstArgs !== undefined && !shell.firstGone
                sourceComponent: PlayerScreen { args: shell.firstArgs }
            }
            Loader {
                objectName: "nextLoader"
                anchors.fill: parent
                active: shell.nextArgs !== undefined
                sourceComponent: PlayerScreen { args: shell.nextArgs }
            }
        })",
                                   1280, 720);
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    shell->setProperty("firstArgs", first.toVariant());
    auto* outgoing = scene.find("firstLoader")->findChild<PlayerScreenController*>();
    ASSERT_TRUE(outgoing);
    QSignalSpy replace(outgoing, &PlayerScreenController::replaceRequested);
    engine->setPlaying(true);
    engine->showFrame();
    outgoing->cycleSpeed();
    outgoing->cycleSpeed();
    outgoing->setVolume(50);
    engine->report(290, 300);
    ASSERT_TRUE(outgoing->controller()->showAutoplayOverlay());
    clock->advance(5s);
    ASSERT_EQ(replace.size(), 1);

    shell->setProperty("nextArgs", replace.first().first());
    ASSERT_TRUE(spinUntil([&] {
        auto* screen = scene.find("nextLoader")->findChild<PlayerScreenController*>();
        return screen && screen->started();
    }));
    QPointer<PlayerScreenController> gone = outgoing;
    shell->setProperty("firstGone", true);
    // The page goes as the router's would, once the event loop deletes it.
    ASSERT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    }));
    ASSERT_EQ(engine->opened.last(), "http://127.0.0.1:1/series/1.mkv");
    QQuickItem* next = scene.find("nextLoader");
    const auto shows = [next](const char* name, const char* property) {
        QQuickItem* item = next->findChild<QQuickItem*>(name);
        return item ? item->property(property).toString() : QString();
    };
    EXPECT_EQ(shows("playPauseButton", "iconName"), "pause");
    EXPECT_EQ(shows("playerSpeedButton", "text"), "2.0x");
    EXPECT_EQ(shows("volumeSlider", "value"), "50");
    // The first Space pauses what plays, as the button said it would; Up goes one step from where it is.
    key(Qt::Key_Space);
    EXPECT_FALSE(engine->playing_);
    EXPECT_EQ(shows("playPauseButton", "iconName"), "play_arrow");
    key(Qt::Key_Up);
    EXPECT_EQ(shows("volumeSlider", "value"), "60");
}

// Until its first picture the screen says it is loading, from the moment it shows: before the player has
// said anything of the file.
TEST_F(PlayerScreenQmlTest, TheScreenSaysItIsLoadingFromTheFirstMoment) {
    ASSERT_TRUE(open(film()));
    EXPECT_TRUE(shown("bufferingSpinner"));
    ASSERT_TRUE(shown("loadingText"));
    EXPECT_EQ(text("loadingText"), QString::fromUtf8("Chargement du flux…"));
    engine->showFrame();
    EXPECT_FALSE(shown("bufferingSpinner"));
    EXPECT_FALSE(shown("loadingText"));
}
