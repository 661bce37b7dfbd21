#include "core/tmdb/spoiler_guard.h"

#include "core/di/service_locator.h"
#include "platform/preferences_store.h"

namespace {

// The store, or none when it is not registered or cannot be built.
std::shared_ptr<PreferencesStore> store() {
    if (!serviceLocator().isRegistered<PreferencesStore>()) return nullptr;
    try {
        return serviceLocator().get<PreferencesStore>();
    } catch (...) { return nullptr; }
}

} // namespace

bool SpoilerGuard::isEnabled() {
    const auto preferences = store();
    return preferences && preferences->getBool(kEnabledKey).value_or(false);
}

bool SpoilerGuard::setEnabled(bool enabled) {
    const auto preferences = store();
    return preferences && preferences->setBool(kEnabledKey, enabled);
}
