/*
 * Checks frame logic that needs no window: the chain that spaces out achievement toasts, the
 * composition of colour matrices and the wording of a programme reminder. In the chain tests,
 * adding to a fake queue signals the chain, which takes the items out and emits showToast as the
 * fake clock is advanced. Nothing waits in real time.
 */
#include "core/frame/achievement_toast_chain.h"
#include "core/frame/achievement_toast_queue.h"
#include "core/frame/color_matrix.h"
#include "core/frame/epg_reminder_source.h"
#include "support/fake_clock.h"

#include <QList>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class FakeQueue : public AchievementToastQueue {
public:
    bool hasPending() const override { return !items.isEmpty(); }
    // Call it only while hasPending() is true: takeFirst() needs a list that is not empty.
    QVariant dequeue() override { return items.takeFirst(); }
    void add(const QString& id) {
        // Appended before the signal, so that a listener called directly already finds the item
        // pending.
        items.append(id);
        Q_EMIT queueChanged();
    }
    QList<QVariant> items;
};

// One showToast signal: what it carried, and the fake time since the test began.
struct Shown {
    QString id;
    qint64 atMs;
};

TEST(AchievementToastChain, ShowsQueuedToastsOneAfterAnotherOnTheClock) {
    auto clock = std::make_shared<FakeClock>();
    auto queue = std::make_shared<FakeQueue>();
    AchievementToastChain chain(queue, clock);
    const qint64 start = clock->nowMs();
    std::vector<Shown> shown;
    QObject::connect(&chain, &AchievementToastChain::showToast, [&](const QVariant& a) {
        shown.push_back({a.toString(), clock->nowMs() - start});
    });
    chain.setShown(true);

    queue->add("a");
    queue->add("b");
    queue->add("c");
    EXPECT_TRUE(chain.running());
    // Long enough for the whole chain: the toasts come at 300, 5600 and 10900 ms, and the last 5 s
    // end at 15900.
    clock->advance(20s);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].id, "a");
    EXPECT_EQ(shown[1].id, "b");
    EXPECT_EQ(shown[2].id, "c");
    EXPECT_EQ(shown[0].atMs, 300);
    EXPECT_EQ(shown[1].atMs - shown[0].atMs, 5300);
    EXPECT_EQ(shown[2].atMs - shown[1].atMs, 5300);
    EXPECT_FALSE(chain.running());

    // A notice during a chain waits for that chain's 5 s, not shown at once.
    shown.clear();
    queue->add("d");
    clock->advance(1s);
    // Counted from the adding of "d", which shows at 300 ms, "e" arrives at 1000. The 5 s of "d"
    // end at 5300 and "e" follows 300 ms later, at 5600, so it is absent at 2000 and there at
    // 7000.
    queue->add("e");
    clock->advance(1s);
    ASSERT_EQ(shown.size(), 1u);
    clock->advance(5s);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].id, "e");
    EXPECT_EQ(shown[1].atMs - shown[0].atMs, 5300);
}

TEST(AchievementToastChain, ToastDueAfterTheOverlayWentIsDropped) {
    auto clock = std::make_shared<FakeClock>();
    auto queue = std::make_shared<FakeQueue>();
    AchievementToastChain chain(queue, clock);
    int shown = 0;
    QObject::connect(&chain, &AchievementToastChain::showToast, [&] { ++shown; });
    chain.setShown(true);
    queue->add("a");
    clock->advance(100ms);
    // The overlay goes 200 ms before the toast is due.
    chain.setShown(false);
    clock->advance(10s);
    EXPECT_EQ(shown, 0);
    // The chain still runs to its end with nobody to show to, so it is not left stuck as running.
    EXPECT_FALSE(chain.running());
    EXPECT_TRUE(queue->items.isEmpty()); // taken and dropped
}

TEST(AchievementToastChain, HoldingTheLastReferenceToItsClockWithAToastDue) {
    auto clock = std::make_shared<FakeClock>();
    const std::weak_ptr<FakeClock> watched = clock;
    auto queue = std::make_shared<FakeQueue>();
    // The exchange empties the local pointer, which leaves the chain as the only owner of the
    // clock; `watched` observes it without keeping it alive.
    auto chain = std::make_unique<AchievementToastChain>(queue, std::exchange(clock, nullptr));
    chain->setShown(true);
    queue->add("a");
    ASSERT_EQ(watched.lock()->activeTimers(), 1);
    chain.reset(); // its timer must go before the clock it runs on (AddressSanitizer sees the other order)
    EXPECT_TRUE(watched.expired());
}

TEST(ColorMatrices, DaltonianFirstThenNightVision) {
    // A channel-swapping "daltonian" matrix with an offset, to tell the order apart.
    const ColorMatrix swap = {0, 1, 0, 0, 10, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Through `swap` this becomes red 100 + 10 = 110, green 200, with blue and alpha unchanged.
    const std::array<double, 4> colour = {200, 100, 50, 255};
    // The second argument of compose() is the matrix applied first, as the stepwise result
    // confirms.
    const auto composed = ColorMatrices::apply(ColorMatrices::compose(ColorMatrices::nightVision(), swap), colour);
    const auto stepwise = ColorMatrices::apply(ColorMatrices::nightVision(), ColorMatrices::apply(swap, colour));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(composed[i], stepwise[i], 1e-9) << i;
    // Night vision then gives 0.3 × 110 = 33 for red and 0.05 × 200 = 10 for green.
    EXPECT_NEAR(composed[0], 0.3 * (100 + 10), 1e-9);
    EXPECT_NEAR(composed[1], 0.05 * 200, 1e-9);
    // The other order gives another colour.
    const auto reversed = ColorMatrices::apply(ColorMatrices::compose(swap, ColorMatrices::nightVision()), colour);
    // Here the offset of 10 is added after the dimming and so is not scaled by it.
    EXPECT_NE(reversed[0], composed[0]);

    const auto night = ColorMatrices::apply(ColorMatrices::nightVision(), {255, 255, 255, 128});
    // White is dimmed to 0.3 × 255 and 0.05 × 255, while alpha passes through unchanged.
    EXPECT_NEAR(night[0], 76.5, 1e-9);
    EXPECT_NEAR(night[1], 12.75, 1e-9);
    EXPECT_NEAR(night[3], 128, 1e-9);
}

TEST(EpgReminderNotice, TwoLines) {
    const EpgReminderNotice notice{"Le Journal", "France 2", 5};
    // The title goes into the first line, the channel and the minutes into the second.
    EXPECT_EQ(notice.headline(), QString::fromUtf8("Le Journal commence bientôt !"));
    EXPECT_EQ(notice.detail(), QString::fromUtf8("France 2 · dans 5 min"));
}

} // namespace
