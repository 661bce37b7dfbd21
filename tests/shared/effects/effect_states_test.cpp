/*
 * Tests the effect states without QML. A state is built directly, gets a fake clock and scripted
 * draws through setDependencies(), which also starts its timers, and is then moved on by advancing
 * the clock. As the draws are known, positions, counts and shades can be worked out by hand and
 * compared exactly. The code tracker, the noise picture and the rain column need no clock and are
 * called directly.
 */
#include "scripted_random.h"
#include "shared/effects/glitch_404_widget_state.h"
#include "shared/effects/konami_code_tracker.h"
#include "shared/effects/logo_spin_effect_state.h"
#include "shared/effects/matrix_rain_state.h"
#include "shared/effects/rain_column.h"
#include "shared/effects/rainbow_effect_state.h"
#include "shared/effects/static_noise.h"
#include "shared/effects/tv_static_effect_state.h"
#include "shared/effects/vhs_effect_state.h"
#include "support/fake_clock.h"
#include "support/signal_recorder.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One row of the lifetime table. It holds a factory rather than a finished state, so that each
// state is created next to the clock it will run on. An empty closesAfter means the effect never
// closes by itself.
struct Lifetime {
    const char* name;
    std::function<std::unique_ptr<EffectState>()> make;
    std::optional<std::chrono::milliseconds> closesAfter;
};

// Hides the concrete type behind a common signature, so that states of different classes fit in
// one table.
template <class T>
std::function<std::unique_ptr<EffectState>()> maker() {
    return [] { return std::make_unique<T>(); };
}

} // namespace

TEST(EffectStates, CloseThemselvesOnTimeAndLeaveNoTimerBehind) {
    const std::vector<Lifetime> cases = {
        {"rainbow", maker<RainbowEffectState>(), 6000ms},
        {"tv static", maker<TvStaticEffectState>(), 5000ms},
        {"vhs", maker<VhsEffectState>(), 4000ms},
        {"logo spin", maker<LogoSpinEffectState>(), 2500ms},
        {"glitch 404", maker<Glitch404WidgetState>(), 5000ms},
        {"falling glyphs", maker<MatrixRainState>(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeClock>();
        auto effect = c.make();
        // The columns are set up before the clock and the draws arrive, while the MatrixRain test
        // below does it the other way round, so both orders have to work.
        if (auto* rain = qobject_cast<MatrixRainState*>(effect.get())) rain->initColumns(1280, 800);
        // The recorders are connected before setDependencies(), so a signal sent during that call
        // is seen too. Ticks from the start are subtracted through ticksAtStart.
        SignalRecorder done(effect.get(), &EffectState::done);
        SignalRecorder ticks(effect.get(), &EffectState::ticked);
        effect->setDependencies({clock, always(0.5)});
        const auto ticksAtStart = ticks.count();
        EXPECT_GT(clock->activeTimers(), 0);
        if (!c.closesAfter) {
            clock->advance(10min);
            EXPECT_EQ(done.count(), 0);
            EXPECT_FALSE(effect->closed());
            // Ten minutes are 600,000 ms, and at one tick every 60 ms that makes 10,000 ticks.
            EXPECT_EQ(ticks.count() - ticksAtStart, 10 * 60'000 / 60);
            continue;
        }
        // One millisecond before the limit nothing may have been reported; the next one brings
        // done exactly once.
        clock->advance(*c.closesAfter - 1ms);
        EXPECT_EQ(done.count(), 0);
        clock->advance(1ms);
        EXPECT_EQ(done.count(), 1);
        EXPECT_TRUE(effect->closed());
        EXPECT_EQ(clock->activeTimers(), 0);
        // Nothing moves once closed.
        const auto ticksAtClose = ticks.count();
        // Ten more seconds would show a timer that was left running, or a second done signal.
        clock->advance(10s);
        EXPECT_EQ(ticks.count(), ticksAtClose);
        EXPECT_EQ(done.count(), 1);
    }
}

TEST(EffectStates, ATapStopsEveryTimerAtOnceAndLaterTicksChangeNothing) {
    auto clock = std::make_shared<FakeClock>();
    RainbowEffectState rainbow;
    // The cast gives the recorder the base type in which the done signal is declared.
    SignalRecorder done(static_cast<EffectState*>(&rainbow), &EffectState::done);
    rainbow.setDependencies({clock, always(0.5)});
    clock->advance(240ms);
    // Three drops come with each tick, so nine drops mean three ticks in 240 ms.
    EXPECT_EQ(rainbow.dropCount(), 9);
    rainbow.close();
    // Closing twice is allowed: the second call must not send done again.
    rainbow.close();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(clock->activeTimers(), 0);
    clock->advance(1s);
    EXPECT_EQ(rainbow.dropCount(), 9);
}

TEST(KonamiCodeTracker, RecognisesTheSequenceOnlyOnItsLastStep) {
    struct Case {
        const char* name;
        QStringList inputs;
        int completions; // how many inputs answered true
        bool lastCompletes;
    };
    const QStringList sequence = {"up", "up", "down", "down", "left", "right", "left", "right"};
    // In the third case the third up is wrong at position 2 but counts as a new first step, so the
    // position falls to 1. The down after it is wrong there and resets to 0, and the rest cannot
    // complete the sequence. In the fourth case a second up follows instead, so the position
    // climbs to 2 again and the remaining steps finish it.
    const std::vector<Case> cases = {
        {"exactly the eight inputs", sequence, 1, true},
        {"twice in a row", sequence + sequence, 2, true},
        {"an extra up breaks it", {"up", "up", "up", "down", "down", "left", "right", "left", "right"}, 0, false},
        {"a wrong up counts as the first step",
         {"up", "up", "down", "up", "up", "down", "down", "left", "right", "left", "right"},
         1,
         true},
        {"a wrong other direction starts over",
         {"up", "up", "down", "left", "up", "up", "down", "down", "left", "right", "left", "right"},
         1,
         true},
        {"seven steps are not enough", sequence.mid(0, 7), 0, false},
        {"no time limit, only order matters: unknown text breaks",
         {"up", "up", "down", "down", "left", "right", "left", "north"},
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KonamiCodeTracker tracker;
        int completions = 0;
        bool last = false;
        for (const auto& input : c.inputs) {
            // The last answer is kept besides the count, so a completion that came too early is
            // told from one on the final input.
            last = tracker.input(input);
            completions += last ? 1 : 0;
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(last, c.lastCompletes);
    }
    // The position counts the steps matched so far: it goes from 1 to 7 and returns to 0 when the
    // eighth completes the sequence, which is why the sequence can be entered twice in a row.
    KonamiCodeTracker tracker;
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(tracker.input(sequence[i]));
        EXPECT_EQ(tracker.position(), i + 1);
    }
    EXPECT_TRUE(tracker.input("right"));
    EXPECT_EQ(tracker.position(), 0);
}

TEST(RainbowEffect, DropsFallUntilPastOnePointOneEvenWhenTheyDriftOffScreen) {
    auto clock = std::make_shared<FakeClock>();
    RainbowEffectState rainbow;
    // Every draw 0.99: speed 0.01985 per tick, drift +0.0049 per tick, so the drops leave by the right side.
    rainbow.setDependencies({clock, always(0.99)});
    clock->advance(RainbowEffectState::kTick);
    ASSERT_EQ(rainbow.dropCount(), 3);
    // This reference points into the state's own list, so it is read before the clock moves again
    // and the list can change.
    const auto& first = rainbow.drops().front();
    EXPECT_DOUBLE_EQ(first.x, 0.99 + (0.99 - 0.5) * 0.01);
    // A drop starts at -0.05 and already moves in the tick that creates it, so after one tick y is
    // -0.05 + 0.01985 = -0.03015.
    EXPECT_DOUBLE_EQ(first.y, -0.05 + 0.005 + 0.015 * 0.99);
    EXPECT_DOUBLE_EQ(first.size, 8 + 24 * 0.99);
    EXPECT_EQ(first.colour, 6);

    // Seventy ticks are more than the 57 a drop survives, so the oldest batches have been removed
    // and the count has settled. The batches of ticks 14 to 70 are left: 57 moves bring a drop to
    // 1.08145, and the 58th would bring it to 1.1013, past the limit.
    for (int tick = 2; tick <= 70; ++tick) {
        clock->advance(RainbowEffectState::kTick);
        for (const auto& drop : rainbow.drops()) ASSERT_LE(drop.y, RainbowEffectState::kFallenPast);
    }
    EXPECT_GT(rainbow.drops().front().x, 1.0); // out of sight sideways, still falling
    // A drop makes floor(1.15 / 0.01985) = 57 moves before it passes 1.1: 57 batches of three stay.
    EXPECT_EQ(rainbow.dropCount(), 3 * 57);
}

TEST(TvStaticEffect, RollsBlinksAndFlickers) {
    auto clock = std::make_shared<FakeClock>();
    TvStaticEffectState snow;
    // A draw just under 1 tests the upper end of the range without reaching 1 itself.
    snow.setDependencies({clock, always(1.0 - 1e-12)});
    EXPECT_DOUBLE_EQ(snow.brightness(), 0.95);
    EXPECT_TRUE(snow.showSignalText());
    clock->advance(19 * TvStaticEffectState::kTick);
    EXPECT_EQ(snow.frameCount(), 19);
    EXPECT_TRUE(snow.showSignalText());
    EXPECT_NEAR(snow.brightness(), 1.0, 1e-9);
    clock->advance(TvStaticEffectState::kTick);
    // The text is switched on the 20th frame and again on the 40th, so it is hidden here and
    // visible once more at frame 41.
    EXPECT_FALSE(snow.showSignalText()); // every 20th frame, once a second
    EXPECT_NEAR(snow.rollPosition(), 20 * 0.03, 1e-9);
    // 0.03 a frame: past 1.2 on the 41st frame, which starts again just above the top.
    clock->advance(21 * TvStaticEffectState::kTick);
    // After 40 frames the roll stands at 1.2, which is not yet past the limit. Frame 41 would make
    // it 1.23, so it restarts at -0.1.
    EXPECT_DOUBLE_EQ(snow.rollPosition(), -0.1);
    EXPECT_TRUE(snow.showSignalText());
}

TEST(StaticNoise, OnePixelPerCellInFourShades) {
    EXPECT_EQ(StaticNoise::cellsFor(QSizeF(1280, 800)), QSize(320, 200));
    // Cells are 4 pixels wide and a partial cell counts as a whole one: 1281 / 4 = 320.25 gives
    // 321, and 799.5 / 4 = 199.875 gives 200.
    EXPECT_EQ(StaticNoise::cellsFor(QSizeF(1281, 799.5)), QSize(321, 200));
    struct Case {
        double draw;
        QRgb colour;
    };
    // The draws sit on both sides of the limits, and a draw equal to a limit already gets the
    // lighter shade: 0.3299 is black, 0.33 the first grey.
    for (const Case c : {Case{0.0, qRgb(0, 0, 0)}, Case{0.3299, qRgb(0, 0, 0)}, Case{0.33, qRgb(0x40, 0x40, 0x40)},
                         Case{0.4999, qRgb(0x40, 0x40, 0x40)}, Case{0.5, qRgb(0x80, 0x80, 0x80)},
                         Case{0.75, qRgb(0xFF, 0xFF, 0xFF)}}) {
        SCOPED_TRACE(c.draw);
        QImage cells(3, 2, QImage::Format_RGB32);
        ScriptedRandom random({c.draw});
        StaticNoise::fill(cells, random);
        // A picture of 3 x 2 cells takes six draws, one per cell. The pixel checked next is the
        // last one, so the fill must have reached the far corner.
        EXPECT_EQ(random.taken(), 6u);
        EXPECT_EQ(cells.pixel(2, 1), c.colour);
    }
}

TEST(VhsEffect, JittersAndSometimesDrawsATrackingLine) {
    auto clock = std::make_shared<FakeClock>();
    VhsEffectState vhs;
    // Jitter draw, then the tracking line's chance, height and place.
    vhs.setDependencies({clock, std::make_unique<ScriptedRandom>(std::vector{1.0, 0.61, 0.5, 0.25, 0.0, 0.6})});
    clock->advance(VhsEffectState::kTick);
    // A draw of 1.0 gives +3 and a draw of 0.0 gives -3 below, so the jitter is (draw - 0.5) * 6,
    // centred on zero.
    EXPECT_DOUBLE_EQ(vhs.jitterX(), 3.0);
    // The chance drawn is 0.61, just above the 0.6 that must be exceeded, so this tick has a line.
    EXPECT_TRUE(vhs.trackingLine());
    EXPECT_DOUBLE_EQ(vhs.trackingHeight(), 4.0);
    EXPECT_DOUBLE_EQ(vhs.trackingY(), 0.25);
    clock->advance(VhsEffectState::kTick);
    EXPECT_DOUBLE_EQ(vhs.jitterX(), -3.0);
    EXPECT_FALSE(vhs.trackingLine()); // 0.6 is not above 0.6
}

TEST(LogoSpinEffect, SparklesComeInThreesToFivesAndLiveTwentyFiveTicks) {
    struct Case {
        double draw;
        int perTick;
    };
    // The number per tick is 3 + floor(draw * 3): 0.34 * 3 = 1.02 adds one and 0.7 * 3 = 2.1 adds
    // two.
    for (const Case c : {Case{0.0, 3}, Case{0.34, 4}, Case{0.7, 5}}) {
        SCOPED_TRACE(c.perTick);
        auto clock = std::make_shared<FakeClock>();
        LogoSpinEffectState spin;
        spin.setDependencies({clock, always(c.draw)});
        clock->advance(24 * LogoSpinEffectState::kTick);
        EXPECT_EQ(spin.sparkleCount(), 24 * c.perTick);
        // A sparkle loses 0.04 of its life per tick, so after 24 ticks the oldest has 1 - 0.96 =
        // 0.04 left and is gone with the 25th. From then on as many leave as arrive, and the count
        // stays at 24 batches.
        EXPECT_NEAR(spin.sparkles().front().life, 0.04, 1e-9);
        clock->advance(LogoSpinEffectState::kTick); // the first ones are spent as new ones come
        EXPECT_EQ(spin.sparkleCount(), 24 * c.perTick);
        const auto& s = spin.sparkles().back();
        // Comparing the distance from the centre leaves the angle out of it. With a draw of 0.7
        // the distance is 0.1 + 0.28 = 0.38.
        EXPECT_NEAR(std::hypot(s.x - 0.5, s.y - 0.5), 0.1 + 0.4 * c.draw, 1e-9);
    }
}

TEST(Glitch404, FlickersShiftsAndReplacesItsBlocks) {
    struct Case {
        double draw;
        bool visible;
        int blocks;
    };
    // The block counts match floor(draw * 6): 0.16 gives 0.96 and so none, 0.5 gives 3, and 0.99
    // gives 5.94 and so 5. Somewhere between 0.1 and 0.16 the picture turns from hidden to
    // visible.
    for (const Case c : {Case{0.1, false, 0}, Case{0.16, true, 0}, Case{0.5, true, 3}, Case{0.99, true, 5}}) {
        SCOPED_TRACE(c.draw);
        auto clock = std::make_shared<FakeClock>();
        Glitch404WidgetState glitch;
        EXPECT_TRUE(glitch.glitchVisible());
        glitch.setDependencies({clock, always(c.draw)});
        // Two ticks are run so that blocks that piled up instead of being replaced would show as a
        // doubled count.
        clock->advance(2 * Glitch404WidgetState::kTick);
        EXPECT_EQ(glitch.glitchVisible(), c.visible);
        EXPECT_DOUBLE_EQ(glitch.glitchOffsetX(), (c.draw - 0.5) * 8);
        EXPECT_DOUBLE_EQ(glitch.glitchOffsetY(), (c.draw - 0.5) * 4);
        ASSERT_EQ(glitch.blockCount(), c.blocks);
        for (const auto& block : glitch.blocks()) {
            EXPECT_DOUBLE_EQ(block.width, 0.05 + 0.3 * c.draw);
            EXPECT_DOUBLE_EQ(block.height, 0.005 + 0.03 * c.draw);
        }
    }
}

TEST(MatrixRain, OneColumnEveryFourteenPixelsSetUpOnce) {
    MatrixRainState rain;
    rain.setDependencies(
        {std::make_shared<FakeClock>(), std::make_unique<ScriptedRandom>(std::vector{0.5, 0.99, 0.25})});
    rain.initColumns(1280, 800);
    ASSERT_EQ(rain.columnCount(), 92); // 1280 / 14 = 91.4, rounded up
    const auto& last = rain.columns().back();
    // The last of the 92 columns has index 91 and starts at 1274, still inside the width of 1280.
    EXPECT_DOUBLE_EQ(last.x, 14 * 91);
    EXPECT_DOUBLE_EQ(last.speed, 4.0);
    EXPECT_EQ(last.length, 27);
    EXPECT_DOUBLE_EQ(last.y, -200.0);
    EXPECT_DOUBLE_EQ(last.screenHeight, 800);
    EXPECT_TRUE(last.glyphs.isEmpty());
    // A width of 700 would need just 50 columns, so an unchanged count and the old height of 800
    // show that the second call did nothing.
    rain.initColumns(700, 500); // a later size keeps the first columns
    EXPECT_EQ(rain.columnCount(), 92);
    EXPECT_EQ(rain.columns().back().screenHeight, 800);
}

TEST(RainColumn, FillsUpAndRestartsWithinHalfAScreenAboveOnceItHasLeft) {
    struct Case {
        const char* name;
        double y;
        double draw;
        double expectedY;
    };
    // length 10: the tail is 160 px above the head.
    for (const Case c :
         {Case{"still showing its tail", 955, 0.5, 959}, Case{"just gone", 957, 0.0, -0.0},
          Case{"gone, middle draw", 1000, 0.5, -200}, Case{"gone, highest draw", 1000, 0.999, -0.999 * 400}}) {
        SCOPED_TRACE(c.name);
        RainColumn column;
        column.speed = 4;
        column.screenHeight = 800;
        column.length = 10;
        column.y = c.y;
        ScriptedRandom random({c.draw});
        column.tick(random);
        EXPECT_DOUBLE_EQ(column.y, c.expectedY);
        EXPECT_GE(column.y, -400.0);
        // The column starts without glyphs, so a single tick has to fill it to its full length,
        // even in the tick that restarts it.
        EXPECT_EQ(column.glyphs.size(), 10);
        for (const QChar glyph : column.glyphs) EXPECT_TRUE(RainColumn::kGlyphSet.contains(glyph));
    }
    EXPECT_EQ(RainColumn::kGlyphSet.size(), 70);
}
