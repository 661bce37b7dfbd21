#include "core/tmdb/spoiler_guard.h"

#include "core/di/service_locator.h"
#include "platform/preferences_store.h"

bool SpoilerGuard::isEnabled() {
    if (!serviceLocator().isRegistered<PreferencesStore>()) return false;
    return serviceLocator().get<PreferencesStore>()->getBool(kEnabledKey).value_or(false);
}

bool SpoilerGuard::setEnabled(bool enabled) {
    if (!serviceLocator().isRegistered<PreferencesStore>()) return false;
    return serviceLocator().get<PreferencesStore>()->setBool(kEnabledKey, enabled);
}
