/*
 * Checks four small pieces of application state: the inactivity limit, the TV mode flag, the
 * playback arguments and the reading of a stored enum by its name. The inactivity tests run on a
 * fake clock moved by hand, so half an hour passes without waiting. Change signals are counted by
 * a spy connected before the steps under test.
 */
#include "core/state/inactivity_service.h"
#include "core/state/playback_state.h"
#include "core/state/stored_enum.h"
#include "core/state/tv_detector.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <array>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Counts a notifier's signals.
struct Spy {
    // The connection names no receiver object, so it lasts as long as `o`: the spy must keep its
    // address and outlive the last signal.
    template <typename Obj, typename Sig>
    Spy(Obj* o, Sig s) {
        QObject::connect(o, s, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

struct Parental {
    bool enabled = false;
    int locks = 0;
};

// Both callbacks hold a reference to `parental`, so it must outlive the service; the tests declare
// it first for that.
std::shared_ptr<InactivityService> makeService(const std::shared_ptr<FakeClock>& clock, Parental& parental) {
    auto service = std::make_shared<InactivityService>(clock);
    service->setParentalControl([&parental] { return parental.enabled; }, [&parental] { ++parental.locks; });
    return service;
}
} // namespace

TEST(InactivityService, ThirtyMinutesWithoutActivityRelockParentalControl) {
    for (const bool enabled : {true, false}) {
        auto clock = std::make_shared<FakeClock>();
        Parental parental{enabled};
        auto service = makeService(clock, parental);
        Spy changed(service.get(), &InactivityService::changed);
        service->start();
        // One second short of 30 min (1800 s); the next second reaches the limit exactly, which
        // already counts as inactive.
        clock->advance(1799s);
        EXPECT_FALSE(service->isInactive());
        clock->advance(1s);
        EXPECT_TRUE(service->isInactive());
        // Inactivity itself does not depend on parental control, only the lock does.
        EXPECT_EQ(parental.locks, enabled ? 1 : 0);
        EXPECT_EQ(changed.count(), 1);
        clock->advance(3600s); // not restarted until the next activity
        EXPECT_EQ(changed.count(), 1);
        service->recordActivity();
        EXPECT_FALSE(service->isInactive());
        EXPECT_EQ(changed.count(), 2);
    }
}

TEST(InactivityService, ActivityPushesTheLockBack) {
    auto clock = std::make_shared<FakeClock>();
    Parental parental{true};
    auto service = makeService(clock, parental);
    Spy changed(service.get(), &InactivityService::changed);
    service->start();
    clock->advance(29min);
    service->recordActivity();
    EXPECT_EQ(changed.count(), 0); // still active: no notification
    // 58 min since the start, but only 29 since the last activity; one more minute makes 30.
    clock->advance(29min);
    EXPECT_EQ(parental.locks, 0);
    clock->advance(1min);
    EXPECT_EQ(parental.locks, 1);
    // Once the limit has struck, nothing is left waiting on the clock.
    EXPECT_EQ(clock->activeTimers(), 0);
}

TEST(TvDetector, StaysOffAfterRepeatedInit) {
    runTask(TvDetector::init());
    runTask(TvDetector::init());
    EXPECT_TRUE(TvDetector::isInitialized());
    EXPECT_FALSE(TvDetector::isTvMode());
}

TEST(PlaybackState, KeepsTheLastArgumentsAndNotifies) {
    PlaybackState state;
    Spy changed(&state, &PlaybackState::changed);
    EXPECT_FALSE(state.currentArgs());
    PlayerArgs args;
    args.streamUrl = "http://127.0.0.1/live/{cred}/1.ts";
    args.isLive = true;
    args.channelId = QStringLiteral("1");
    state.startStream(args);
    // Equal arguments notify again: a second start is not swallowed as "no change".
    state.startStream(args);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(state.currentArgs(), args);
}

namespace {
enum class Grid { micro, tiny, compact };
QString gridName(Grid g) {
    switch (g) {
    case Grid::micro: return "micro";
    case Grid::tiny: return "tiny";
    case Grid::compact: return "compact";
    }
    return {};
}
} // namespace

TEST(StoredEnum, ExactNameOrTheCallersDefault) {
    // The default is `compact`, so a reader that ignored case or spaces would give `tiny` for
    // "Tiny" and be caught.
    const std::array values{Grid::micro, Grid::tiny, Grid::compact};
    struct Case {
        std::optional<QString> stored;
        Grid expected;
    };
    const Case cases[] = {
        {QString("tiny"), Grid::tiny},     {QString("micro"), Grid::micro}, {QString("Tiny"), Grid::compact},
        {QString("TINY"), Grid::compact},  {QString(""), Grid::compact},    {std::nullopt, Grid::compact},
        {QString(" tiny"), Grid::compact},
    };
    for (const auto& c : cases) EXPECT_EQ(readStoredEnum(values, gridName, c.stored, Grid::compact), c.expected);
}
