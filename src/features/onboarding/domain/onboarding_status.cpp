/*
 * Reads and writes the flag that the introduction was seen; a missing store or failed write
 * becomes an exception.
 */
#include "features/onboarding/domain/onboarding_status.h"

#include "platform/preferences_store.h"

#include <stdexcept>

namespace {

// Called inside the coroutine bodies, so its exception reaches the caller at co_await, not at the
// call.
const std::shared_ptr<PreferencesStore>& required(const std::shared_ptr<PreferencesStore>& store) {
    if (!store) throw std::runtime_error("no preferences store for onboarding_seen");
    return store;
}

} // namespace

QCoro::Task<bool> shouldShowOnboarding(std::shared_ptr<PreferencesStore> store) {
    co_return !required(store)->getBool(kOnboardingSeenKey).value_or(false);
}

QCoro::Task<> markOnboardingSeen(std::shared_ptr<PreferencesStore> store) {
    if (!required(store)->setBool(kOnboardingSeenKey, true))
        throw std::runtime_error("could not write onboarding_seen");
    co_return;
}
