#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class PreferencesStore;
class StealthLayer;

// The stealth-mode switch: stored, loaded at start-up and applied through the platform layer. Where the
// platform cannot keep windows out of captures, the switch is still stored but `isSupported` is false,
// so the settings can disable it and say why.
class StealthService {
public:
    static constexpr auto kKey = "stealth_mode";

    StealthService(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<StealthLayer> layer);

    bool isSupported() const;
    bool isEnabled() const;
    // Stores the value, then applies it; false when the store could not keep it (nothing is applied).
    QCoro::Task<bool> setEnabled(bool enabled);
    // Applies a stored true; otherwise does nothing.
    QCoro::Task<> init();

private:
    void applyFlag(bool enabled);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<StealthLayer> layer_;
};
