#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class PreferencesStore;

inline constexpr auto kOnboardingSeenKey = "onboarding_seen";

// True while the introduction has not been seen ("onboarding_seen" absent or false). Both throw without a store.
QCoro::Task<bool> shouldShowOnboarding(std::shared_ptr<PreferencesStore> store);
// Stores "onboarding_seen" = true; completes once written.
QCoro::Task<> markOnboardingSeen(std::shared_ptr<PreferencesStore> store);
