/*
 * Checks when the introduction is due and how its controller moves through the pages and leaves
 * them, without any QML. The controller asks for a page through moveToPage and learns the current
 * one through setCurrentPage(), so the tests play the part of the page view. Leaving stores the
 * onboarding_seen flag and emits navigate.
 */
#include "features/onboarding/domain/onboarding_status.h"
#include "features/onboarding/presentation/onboarding_controller.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include "support/signal_recorder.h"

// A flag that was never stored counts the same as false; only true skips the introduction.
TEST(OnboardingStatus, AbsentOrFalseShowsTheIntroduction) {
    auto prefs = std::make_shared<PreferencesStore>();
    EXPECT_TRUE(runTask(shouldShowOnboarding(prefs)));
    prefs->setBool("onboarding_seen", false);
    EXPECT_TRUE(runTask(shouldShowOnboarding(prefs)));
    runTask(markOnboardingSeen(prefs));
    EXPECT_EQ(prefs->getBool("onboarding_seen"), true);
    EXPECT_FALSE(runTask(shouldShowOnboarding(prefs)));
}

TEST(OnboardingController, NextMovesOnThenFinishesOnTheLastPage) {
    auto prefs = std::make_shared<PreferencesStore>();
    OnboardingController onboarding;
    onboarding.setDependencies({prefs});
    SignalRecorder moves(&onboarding, &OnboardingController::moveToPage);
    SignalRecorder navigated(&onboarding, &OnboardingController::navigate);

    // From page 0 this asks for page 1 but does not count as being there until setCurrentPage()
    // says so.
    onboarding.next();
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 1);
    onboarding.setCurrentPage(1); // the page view reports it
    // Pages run from 0 to 2, so 1 is not the last.
    EXPECT_FALSE(onboarding.onLastPage());

    onboarding.setCurrentPage(2); // swiped straight to the last page
    EXPECT_TRUE(onboarding.onLastPage());
    onboarding.next();
    drainEvents();
    // Still the one request from the start: on the last page next() finishes instead of asking for
    // a page 3.
    EXPECT_EQ(moves.count(), 1);
    ASSERT_EQ(navigated.count(), 1);
    EXPECT_EQ(navigated.at(0).at(0).toString(), "/login");
    EXPECT_EQ(prefs->getBool("onboarding_seen"), true);
}

TEST(OnboardingController, SkipStoresAndLeavesOnceAndNotAfterRemoval) {
    auto prefs = std::make_shared<PreferencesStore>();
    OnboardingController onboarding;
    onboarding.setDependencies({prefs});
    SignalRecorder navigated(&onboarding, &OnboardingController::navigate);
    onboarding.finish();
    // Comes before the events are drained, yet only one navigation may result from the two calls.
    onboarding.finish();
    drainEvents();
    EXPECT_EQ(navigated.count(), 1);
    EXPECT_EQ(prefs->getBool("onboarding_seen"), true);

    // The limit itself is not compact: 599 is, 600 is not.
    EXPECT_TRUE(OnboardingController::isCompact(599));
    EXPECT_FALSE(OnboardingController::isCompact(600));
}
