#pragma once

class PreferencesStore;

// The first-run guide of the sign-in page shows until the user skips it or picks a card in it once.
class ProviderGuide {
public:
    static constexpr const char* kDismissedKey = "provider_guide_dismissed";

    static bool shouldShow(const PreferencesStore& preferences);
    // False when the store could not save it (logged).
    static bool markDismissed(PreferencesStore& preferences);
};
