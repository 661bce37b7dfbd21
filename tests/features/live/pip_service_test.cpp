/*
 * Drives the picture-in-picture service against a window that exists only in memory. The fake
 * keeps geometry and flags, applies its minimum size as a window manager would, and counts setter
 * calls, so a test can check both the resulting state and that a repeated request touches nothing.
 */
#include "core/services/pip_service.h"
#include "platform/window_layer.h"

#include <gtest/gtest.h>

namespace {

class FakeWindow final : public WindowLayer {
public:
    QSize size() const override { return size_; }
    QPoint position() const override { return position_; }
    WindowBounds bounds() const override {
        return {position_.x(), position_.y(), position_.x() + size_.width(), position_.y() + size_.height()};
    }
    QSize minimumSize() const override { return minimum_; }
    void setSize(QSize size) override {
        ++calls;
        // While the minimum is 900x650, a request for 400x225 leaves the window at 900x650, so the
        // small size is reached only if the service lowers the minimum first.
        size_ = size.expandedTo(minimum_);
    }
    void setPosition(QPoint position) override {
        ++calls;
        position_ = position;
    }
    void setMinimumSize(QSize size) override {
        ++calls;
        minimum_ = size;
        // Raising the minimum grows a window that is now too small, so 400x225 becomes 900x650 as
        // soon as the start-up minimum is put back.
        size_ = size_.expandedTo(size);
    }
    void setAlwaysOnTop(bool on) override {
        ++calls;
        onTop = on;
    }
    void setTitleBarHidden(bool hidden) override {
        ++calls;
        frameless = hidden;
    }

    QSize size_{1280, 800};
    QPoint position_{100, 100};
    QSize minimum_{900, 650}; // the start-up minimum, enforced as a window manager would
    bool onTop = false;
    bool frameless = false;
    int calls = 0;
};

class PipServiceTest : public ::testing::Test {
protected:
    void SetUp() override { pip.attach(window); }
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    PipService pip;
};

TEST_F(PipServiceTest, EntersTheCornerOnceAndLeavesToTheFirstSavedGeometry) {
    pip.togglePip();
    EXPECT_TRUE(pip.isInPip());
    // The window spans 100,100 to 1380,900. The 400x225 player sits 20 pixels inside its lower
    // right corner: 1380 - 400 - 20 = 960 and 900 - 225 - 20 = 655.
    EXPECT_EQ(window->position_, QPoint(960, 655));
    EXPECT_EQ(window->size_, QSize(400, 225));
    EXPECT_TRUE(window->onTop);
    EXPECT_TRUE(window->frameless);

    const int calls = window->calls;
    // Entering twice must not save the geometry again, or the 400x225 corner would replace
    // 1280x800 as the place to return to.
    pip.enterPip();
    EXPECT_EQ(window->calls, calls);

    pip.togglePip();
    EXPECT_FALSE(pip.isInPip());
    EXPECT_EQ(window->size_, QSize(1280, 800));
    EXPECT_EQ(window->position_, QPoint(100, 100));
    EXPECT_EQ(window->minimum_, QSize(900, 650));
    EXPECT_FALSE(window->onTop);
    EXPECT_FALSE(window->frameless);

    const int after = window->calls;
    // Leaving when not in the corner must not reach the window at all.
    pip.exitPip();
    EXPECT_EQ(window->calls, after);
}

TEST(PipServiceWithoutWindow, DoesNothing) {
    // No window is attached, so entering must leave the state unchanged as well.
    PipService pip;
    pip.enterPip();
    EXPECT_FALSE(pip.isInPip());
}

} // namespace
