#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FakeClock, DelayResumesOnlyWhenTimeAdvances) {
    FakeClock clock;
    bool done = false;
    auto task = [&]() -> QCoro::Task<> {
        co_await clock.delay(5s);
        done = true;
    }();
    clock.advance(4999ms);
    EXPECT_FALSE(done);
    clock.advance(1ms);
    EXPECT_TRUE(done);
}
