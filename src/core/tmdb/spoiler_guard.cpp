/*
 * Reads and writes the switch directly in the given store; a null store reads as off and refuses
 * writes.
 */
#include "core/tmdb/spoiler_guard.h"

#include "platform/preferences_store.h"

bool SpoilerGuard::isEnabled(const PreferencesStore* preferences) {
    return preferences && preferences->getBool(kEnabledKey).value_or(false);
}

bool SpoilerGuard::setEnabled(PreferencesStore* preferences, bool enabled) {
    return preferences && preferences->setBool(kEnabledKey, enabled);
}
