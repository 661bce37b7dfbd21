#pragma once

class PreferencesStore;

// The anti-spoiler switch: while it is on, catalogue cards blur their posters and detail pages hide
// synopses. It keeps no state of its own; the preference is the switch, so every reader agrees.
class SpoilerGuard {
public:
    static constexpr auto kEnabledKey = "anti_spoiler_enabled";

    // Off when the preference is absent or there is no store (the app's preferences are not open yet).
    static bool isEnabled(const PreferencesStore* preferences);
    // False when the preference could not be written (the switch keeps its old position).
    static bool setEnabled(PreferencesStore* preferences, bool enabled);
};
