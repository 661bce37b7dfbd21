/*
 * Exercises the player screen's controller on a fake engine and a hand-driven clock: keys,
 * seeking, labels, zoom and the countdown to the next episode. The fixture builds a player
 * manager, which creates the engine, and a controller on top of it. Cases send key events or
 * engine reports, advance the clock to fire timers, and read the controller's state or the seeks
 * the engine was asked for. No case waits in real time, so delays can be tested right up to their
 * limits.
 */
#include "../../core/player/fake_player_engine.h"
#include "core/player/player_manager.h"
#include "features/player/presentation/player_controller.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Stands in the global namespace, like QString itself, so that GoogleTest finds it by
// argument-dependent lookup and prints readable text on failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class PlayerControllerTest : public ::testing::Test {
protected:
    PlayerControllerTest() {
        // The factory runs while the manager is being built, so the engine pointer is set before
        // the lines below use it. The manager gets the ownership; the fixture only borrows the
        // engine.
        manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            auto e = std::make_unique<FakePlayerEngine>(config);
            engine = e.get();
            return e;
        });
        // Seeks are recorded but leave the position alone, which is what lets steps() subtract a
        // fixed 1000.
        engine->seekMoves = false;
        controller = std::make_unique<PlayerController>(manager.get(), preferences, clock);
        QObject::connect(controller.get(), &PlayerController::changed, [this] { ++notifications; });
    }

    // Returns the controller's answer, which the key table reads as a wish to leave the screen,
    // not as whether the key did anything: Space starts playback and still gives false.
    bool key(int k, QEvent::Type type = QEvent::KeyPress, bool repeat = false) {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
        return controller->handleKeyEvent(event);
    }
    // Seek steps the engine was asked for, from a position kept at 1000 s.
    QList<double> steps() {
        // Empties the engine's list after reading it, so a call returns only the steps since the
        // one before. A target of 990 reads as -10.
        QList<double> out;
        for (double s : engine->seeks) out << s - 1000;
        engine->seeks.clear();
        return out;
    }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakePlayerEngine* engine = nullptr;
    std::unique_ptr<PlayerManager> manager;
    // Declared after the manager so that it is destroyed first, as it was given a bare pointer to
    // it.
    std::unique_ptr<PlayerController> controller;
    int notifications = 0;
};

// Titles run one ahead of the indexes: index 1 is "Episode 2".
std::vector<PlayerArgs> season(int count) {
    std::vector<PlayerArgs> episodes;
    for (int i = 0; i < count; ++i) {
        PlayerArgs a;
        a.streamUrl = QString("http://h/series/%1.mkv").arg(i);
        a.title = QString("Episode %1").arg(i + 1);
        episodes.push_back(a);
    }
    return episodes;
}

} // namespace

TEST_F(PlayerControllerTest, HeldArrowAcceleratesAndReleaseStartsOver) {
    // Auto-repeat as Qt sends it, and as X11 sends it (a repeat release before each repeat press).
    for (bool x11Pairs : {false, true}) {
        SCOPED_TRACE(x11Pairs ? "X11 pairs" : "repeats");
        engine->position_ = 1000;
        key(Qt::Key_Right);
        for (int i = 0; i < 16; ++i) {
            // A release marked as auto-repeat must not reset the count, or the X11 run would never
            // get past 10 s steps.
            if (x11Pairs) key(Qt::Key_Right, QEvent::KeyRelease, true);
            key(Qt::Key_Right, QEvent::KeyPress, true);
        }
        // The first press and 16 repeats make 17 steps: three of 10 s, five of 30 s, seven of 60
        // s, then 120 s from the sixteenth on.
        QList<double> expected{10, 10, 10, 30, 30, 30, 30, 30, 60, 60, 60, 60, 60, 60, 60, 120, 120};
        EXPECT_EQ(steps(), expected);
        key(Qt::Key_Right, QEvent::KeyRelease);
        EXPECT_EQ(controller->seekRepeatCount(), 0);
        key(Qt::Key_Left);
        EXPECT_EQ(steps(), QList<double>{-10});
        key(Qt::Key_Left, QEvent::KeyRelease);
    }
}

TEST_F(PlayerControllerTest, KeyTable) {
    struct Case {
        int key;
        const char* name;
        bool leaves;
        std::function<void()> check;
    };
    // The volume rows build on this 50: Up gives 60 and its repeat 70, so Down comes back to 60
    // and its repeat to 50 before M mutes.
    engine->setVolume(50);
    const std::vector<Case> cases{
        {Qt::Key_Space, "Space", false, [&] { EXPECT_TRUE(engine->playing()); }},
        {Qt::Key_Return, "Enter", false, [&] { EXPECT_TRUE(engine->playing()); }},
        {Qt::Key_Select, "Select", false, [&] { EXPECT_TRUE(engine->playing()); }},
        {Qt::Key_Up, "Up", false, [&] { EXPECT_EQ(engine->volume(), 60); }},
        {Qt::Key_Down, "Down", false, [&] { EXPECT_EQ(engine->volume(), 60); }},
        {Qt::Key_M, "M", false, [&] { EXPECT_EQ(engine->volume(), 0); }},
        {Qt::Key_S, "S", false, [&] { EXPECT_EQ(controller->currentSpeed(), 1.5); }},
        {Qt::Key_F, "F", false, [&] { EXPECT_TRUE(controller->isFullscreen()); }},
        {Qt::Key_F11, "F11", false, [&] { EXPECT_TRUE(controller->isFullscreen()); }},
        {Qt::Key_Back, "Go Back", false, [] {}},
        {Qt::Key_Tab, "Tab", false, [] {}},
        {Qt::Key_Q, "unbound letter", false, [] {}},
        {Qt::Key_Escape, "Escape", true, [] {}},
    };
    // Each key is pressed, released, then repeated (acting again), so each check sees the state the
    // previous key's repeat left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden controls come back and the 3 s hide timer starts again.
        clock->advance(3s);
        ASSERT_FALSE(controller->controlsVisible());
        EXPECT_EQ(key(c.key), c.leaves);
        EXPECT_TRUE(controller->controlsVisible());
        c.check();
        clock->advance(2900ms);
        EXPECT_TRUE(controller->controlsVisible());
        key(c.key, QEvent::KeyRelease);
        EXPECT_EQ(key(c.key, QEvent::KeyPress, true), c.leaves);
        // This second wait brings the time since the first press to 5.8 s, so the controls are
        // still there only because the repeat restarted the 3 s timer.
        clock->advance(2900ms);
        EXPECT_TRUE(controller->controlsVisible());
    }
}

TEST_F(PlayerControllerTest, AutoplayCountdown) {
    struct Case {
        const char* name;
        double duration;
        double position;
        bool stored;
        std::optional<bool> preference;
        int episodes;
        bool triggered;
        bool card;
    };
    // An item of 9.9 s is too short and 9.49 s of 10 too early. At 9.5 s the trigger fires, but
    // the card also needs a next episode and a preference that is not false.
    const std::vector<Case> cases{
        {"9.9 s item at its end", 9.9, 9.9, true, std::nullopt, 3, false, false},
        {"10 s item at 9.49 s", 10, 9.49, true, std::nullopt, 3, false, false},
        {"10 s item at 9.5 s", 10, 9.5, true, std::nullopt, 3, true, true},
        {"preference false", 10, 9.5, true, false, 3, true, false},
        {"last episode", 10, 9.5, true, std::nullopt, 1, true, false},
        {"no season", 10, 9.5, false, std::nullopt, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.preference) {
            preferences->setBool("autoplay_episode", *c.preference);
        } else {
            // Removing the key, rather than storing true, tests the default, which is to show the
            // card.
            preferences->remove("autoplay_episode");
        }
        // A fresh controller for each case, so that none starts from the triggered state of the
        // one before.
        PlayerController autoplay(manager.get(), preferences, clock);
        QList<int> requested;
        autoplay.setOnNextEpisode([&](int index) { requested << index; });
        if (c.stored) autoplay.setEpisodes(season(c.episodes), 0);
        autoplay.startAutoplayListener();
        engine->report(c.position, c.duration);
        EXPECT_EQ(autoplay.autoplayTriggered(), c.triggered);
        EXPECT_EQ(autoplay.showAutoplayOverlay(), c.card);
        clock->advance(4s);
        EXPECT_TRUE(requested.isEmpty());
        // The count starts at 5 and loses one a second, so 1 is left after 4 s and the fifth
        // second requests index 1. Without a card it stays at 5 and nothing is requested.
        EXPECT_EQ(autoplay.autoplayCountdown(), c.card ? 1 : 5);
        clock->advance(1s);
        EXPECT_EQ(requested, c.card ? QList<int>{1} : QList<int>{});
        if (c.card) { EXPECT_EQ(autoplay.getNextEpisodeTitle(), "Episode 2"); }
    }
}

TEST_F(PlayerControllerTest, CancelledAutoplayNeverComesBack) {
    controller->setEpisodes(season(3), 0);
    controller->startAutoplayListener();
    engine->report(9.6, 10);
    ASSERT_TRUE(controller->showAutoplayOverlay());
    controller->cancelAutoplay();
    // A later report past the trigger point, then a wait longer than the whole countdown: neither
    // may bring the card back.
    engine->report(9.8, 10);
    clock->advance(10s);
    EXPECT_FALSE(controller->showAutoplayOverlay());
}

TEST_F(PlayerControllerTest, DoubleTapSeeks) {
    engine->position_ = 1000;
    controller->handleDoubleTapSeek(true, 800, 700);
    EXPECT_TRUE(steps().isEmpty());
    // An x of 400 out of 800, the exact middle, still counts as the left half and seeks back;
    // 400.5 is already the right half.
    controller->handleDoubleTapSeek(false, 800, 400);
    EXPECT_EQ(steps(), QList<double>{-10});
    EXPECT_FALSE(controller->doubleTapForward());
    EXPECT_EQ(controller->doubleTapOpacity(), 1);
    controller->handleDoubleTapSeek(false, 800, 400.5);
    EXPECT_EQ(steps(), QList<double>{10});
    clock->advance(600ms);
    EXPECT_EQ(controller->doubleTapOpacity(), 0);
}

TEST_F(PlayerControllerTest, FitModesLabelsAndZoom) {
    QStringList labels;
    for (int i = 0; i < 6; ++i) {
        controller->cycleFitMode();
        labels << controller->fitLabel();
    }
    EXPECT_EQ(labels, (QStringList{"Cover", "Fill", "16:9", "4:3", S::of()->fitWidth(), "Contain"}));
    EXPECT_EQ(controller->fitLabelOpacity(), 1);
    clock->advance(1500ms);
    EXPECT_EQ(controller->fitLabelOpacity(), 0);

    controller->cyclePlaybackSpeed();
    EXPECT_EQ(controller->speedLabelOpacity(), 1);
    clock->advance(2s);
    EXPECT_EQ(controller->speedLabelOpacity(), 0);

    // Notified only when the zoomed state flips.
    notifications = 0;
    controller->updateZoom(1.02, 1.0);
    controller->updateZoom(1.2, 1.0);
    controller->updateZoom(1.0, 1.8);
    controller->updateZoom(1.05, 1.0);
    // Two flips: 1.02 is too close to 1 to count, 1.2 zooms in, 1.8 is still zoomed, and 1.05
    // counts as back to normal.
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(controller->isZoomed());
}

TEST_F(PlayerControllerTest, DisposeStopsEveryTimer) {
    controller->setEpisodes(season(2), 0);
    controller->startAutoplayListener();
    controller->cycleFitMode();
    controller->cyclePlaybackSpeed();
    engine->position_ = 100;
    controller->handleDoubleTapSeek(false, 800, 100);
    engine->report(9.6, 10);
    controller->dispose();
    // The two labels, the double-tap mark and the countdown were all waiting on the clock, so a
    // timer that dispose missed would show in this count.
    EXPECT_EQ(clock->activeTimers(), 0);
}
