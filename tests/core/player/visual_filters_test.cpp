/*
 * Checks that the colour filter choices and the stealth switch are kept in preferences and reach
 * the object that uses them. The filter tests share a fixture whose service reads and writes the
 * fixture's own store, so a test can write a raw preference, call init() and read the service, or
 * call a setter and read the store. The stealth test swaps the platform layer for one that records
 * its calls. Setters return tasks, which runTask() must finish before the next expectation reads
 * their effect.
 */
#include "core/frame/color_matrix.h"
#include "core/services/stealth_service.h"
#include "core/services/visual_filter_service.h"
#include "platform/preferences_store.h"
#include "platform/stealth_layer.h"
#include "support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class VisualFilters : public ::testing::Test {
protected:
    // Declared before the service because members are initialized in declaration order and the
    // service is built from this pointer.
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<VisualFilterService> filters = std::make_shared<VisualFilterService>(preferences);
};

} // namespace

TEST_F(VisualFilters, StoredIndexIsClampedAndAbsentValuesMeanNoFilter) {
    filters->init();
    EXPECT_EQ(filters->daltonianMode(), DaltonianMode::none);
    EXPECT_FALSE(filters->daltonianFilter());
    EXPECT_FALSE(filters->nightVisionEnabled());
    struct Case {
        int stored;
        DaltonianMode mode;
    };
    // The stored index is held between 0 (none) and 3 (tritanopia): 7 comes down to 3, -2 goes up
    // to 0, and 1 and 3 pass unchanged.
    for (const Case& c : {Case{7, DaltonianMode::tritanopia}, Case{-2, DaltonianMode::none},
                          Case{1, DaltonianMode::deuteranopia}, Case{3, DaltonianMode::tritanopia}}) {
        SCOPED_TRACE(c.stored);
        preferences->setInt("visual_daltonian_mode", c.stored);
        // The same service is initialized again for each row, so init() has to replace the mode
        // left by the row before.
        filters->init();
        EXPECT_EQ(filters->daltonianMode(), c.mode);
    }
    preferences->setBool("visual_night_vision", true);
    filters->init();
    EXPECT_TRUE(filters->nightVisionEnabled());
}

TEST_F(VisualFilters, SettersChangeAtOnceStoreAndReachTheRootViewSource) {
    VisualFilterColorSource source(filters);
    QSignalSpy changed(&source, &ColorFilterSource::filtersChanged);
    EXPECT_TRUE(runTask(filters->setDaltonianMode(DaltonianMode::protanopia)));
    EXPECT_EQ(preferences->getInt("visual_daltonian_mode"), 2);
    EXPECT_EQ(source.daltonianFilter(), DaltonianMatrices::protanopia());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(runTask(filters->setNightVision(true)));
    EXPECT_EQ(preferences->getBool("visual_night_vision"), true);
    EXPECT_TRUE(source.nightVisionEnabled());
    EXPECT_EQ(changed.count(), 2);
    // Setting the value already held sends no second signal, so the count stays at 2.
    runTask(filters->setNightVision(true));
    EXPECT_EQ(changed.count(), 2);

    // Without a store: the value still changes, the completion says it was not stored.
    VisualFilterService unstored(nullptr);
    EXPECT_FALSE(runTask(unstored.setDaltonianMode(DaltonianMode::tritanopia)));
    EXPECT_EQ(unstored.daltonianMode(), DaltonianMode::tritanopia);
}

TEST(DaltonianMatrices, WhiteStaysWhiteAndRedFollowsTheMatrix) {
    const std::array<double, 4> white{255, 255, 255, 255};
    for (auto mode : {DaltonianMode::deuteranopia, DaltonianMode::protanopia, DaltonianMode::tritanopia}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto out = ColorMatrices::apply(*DaltonianMatrices::of(mode), white);
        for (double v : out) EXPECT_NEAR(v, 255, 1e-9);
    }
    // With green and blue at zero the red weights show directly: 0.625 * 255 = 159.375 and 0.7 *
    // 255 = 178.5.
    const auto red = ColorMatrices::apply(DaltonianMatrices::deuteranopia(), {255, 0, 0, 255});
    EXPECT_NEAR(red[0], 0.625 * 255, 1e-9);
    EXPECT_NEAR(red[1], 0.7 * 255, 1e-9);
    EXPECT_NEAR(red[2], 0, 1e-9);
    EXPECT_NEAR(red[3], 255, 1e-9);
    EXPECT_FALSE(DaltonianMatrices::of(DaltonianMode::none));
}

namespace {
class RecordingLayer : public StealthLayer {
public:
    explicit RecordingLayer(bool supported) : supported(supported) {}
    bool isSupported() const override { return supported; }
    void apply(bool enabled) override { applied << enabled; }
    bool supported;
    QList<bool> applied;
};
} // namespace

TEST(Stealth, StoresTheSwitchAndAppliesOnlyWhereSupported) {
    auto preferences = std::make_shared<PreferencesStore>();
    auto linux = std::make_shared<RecordingLayer>(false);
    StealthService service(preferences, linux);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_FALSE(service.isSupported());
    EXPECT_TRUE(runTask(service.setEnabled(true)));
    EXPECT_EQ(preferences->keys(), QStringList{"stealth_mode"});
    EXPECT_EQ(preferences->getBool("stealth_mode"), true);
    EXPECT_TRUE(service.isEnabled());
    // The stored switch is now true, yet neither setEnabled() nor init() may reach a layer without
    // support.
    runTask(service.init());
    EXPECT_TRUE(linux->applied.isEmpty());

    auto windows = std::make_shared<RecordingLayer>(true);
    // Shares the first service's store, so it starts from a stored true: init() applies true,
    // setEnabled(false) applies false, and the last init() finds false and applies nothing, which
    // leaves two entries.
    StealthService capable(preferences, windows);
    runTask(capable.init());
    runTask(capable.setEnabled(false));
    runTask(capable.init());
    EXPECT_EQ(windows->applied, (QList<bool>{true, false}));

    // This platform's own layer says what it can do.
    EXPECT_FALSE(StealthLayer::system()->isSupported());
}
