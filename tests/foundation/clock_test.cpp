/*
 * Checks that a five-second delay is still waiting at 4999 ms and ends at 5000 ms.
 */
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FakeClock, DelayResumesOnlyWhenTimeAdvances) {
    FakeClock clock;
    auto delay = startTask(clock.delay(5s));
    clock.advance(4999ms);
    EXPECT_FALSE(delay->done);
    clock.advance(1ms);
    EXPECT_TRUE(delay->done);
}
