/*
 * Reads and sets one stored flag that hides the guide. When the store holds no value for it, the
 * flag counts as false and the guide shows.
 */
#include "features/auth/presentation/provider_guide.h"

#include "platform/log.h"
#include "platform/preferences_store.h"

bool ProviderGuide::shouldShow(const PreferencesStore& preferences) {
    return !preferences.getBool(QString::fromLatin1(kDismissedKey)).value_or(false);
}

bool ProviderGuide::markDismissed(PreferencesStore& preferences) {
    if (preferences.setBool(QString::fromLatin1(kDismissedKey), true)) return true;
    klog::line(QStringLiteral("[MAIN] provider_guide_dismissed not stored"));
    return false;
}
