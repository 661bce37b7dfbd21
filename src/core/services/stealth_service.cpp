/*
 * Holds an on/off switch in the preferences store and passes it on to the platform layer. The
 * store is the single source of truth: isEnabled reads it at each call, and no copy is kept here.
 */
#include "core/services/stealth_service.h"

#include "platform/preferences_store.h"
#include "platform/stealth_layer.h"

StealthService::StealthService(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<StealthLayer> layer)
    : preferences_(std::move(preferences)), layer_(std::move(layer)) {}

bool StealthService::isSupported() const { return layer_ && layer_->isSupported(); }

// A value that was never stored reads as off.
bool StealthService::isEnabled() const { return preferences_->getBool(kKey).value_or(false); }

QCoro::Task<bool> StealthService::setEnabled(bool enabled) {
    if (!preferences_->setBool(kKey, enabled)) co_return false;
    applyFlag(enabled);
    co_return true;
}

QCoro::Task<> StealthService::init() {
    if (isEnabled()) applyFlag(true);
    co_return;
}

void StealthService::applyFlag(bool enabled) {
    if (layer_ && layer_->isSupported()) layer_->apply(enabled);
}
