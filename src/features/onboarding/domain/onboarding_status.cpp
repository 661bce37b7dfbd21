#include "features/onboarding/domain/onboarding_status.h"

#include "core/di/service_locator.h"
#include "platform/preferences_store.h"

#include <stdexcept>

namespace {

std::shared_ptr<PreferencesStore> storeOrContainer(std::shared_ptr<PreferencesStore> store) {
    return store ? store : serviceLocator().get<PreferencesStore>();
}

} // namespace

QCoro::Task<bool> shouldShowOnboarding(std::shared_ptr<PreferencesStore> store) {
    co_return !storeOrContainer(std::move(store))->getBool(kOnboardingSeenKey).value_or(false);
}

QCoro::Task<> markOnboardingSeen(std::shared_ptr<PreferencesStore> store) {
    if (!storeOrContainer(std::move(store))->setBool(kOnboardingSeenKey, true))
        throw std::runtime_error("could not write onboarding_seen");
    co_return;
}
