/*
 * Backs a QML switch with a flag held in memory and mirrored in the preferences store.
 * setDependencies() fills the flag, called by the second constructor or by componentComplete(),
 * and needs a store that is not null; setEnabled() changes the flag and passes it on.
 */
#include "features/settings/presentation/device_auto_filter_switch.h"

#include "core/utils/category_sorter.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

DeviceAutoFilterSwitch::DeviceAutoFilterSwitch(QObject* parent) : QObject(parent) {}

DeviceAutoFilterSwitch::DeviceAutoFilterSwitch(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent) {
    setDependencies({std::move(preferences)});
}

void DeviceAutoFilterSwitch::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    enabled_ = CategorySorter::isDeviceAutoFilterEnabled(*preferences_);
    emit changed();
}

void DeviceAutoFilterSwitch::componentComplete() {
    // A store given before completion is kept; the application's own is fetched when there is
    // none.
    if (!preferences_) setDependencies(wiredDependencies<DeviceAutoFilterSwitch>());
}

QString DeviceAutoFilterSwitch::subtitle() const {
    const auto texts = S::of();
    // Bindings read the switch before the component is complete.
    if (!preferences_) return texts->deviceAutoFilterDesc();
    const auto ids = CategorySorter::deviceAutoHiddenIds(*preferences_);
    if (enabled_ && !ids.isEmpty()) return texts->deviceAutoFilterActive(int(ids.size()));
    return texts->deviceAutoFilterDesc();
}

void DeviceAutoFilterSwitch::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit changed();
    if (preferences_) CategorySorter::setDeviceAutoFilter(*preferences_, enabled);
    // subtitle() takes the hidden ids from the store, which has only now been given the new value,
    // so its bindings must read again.
    emit changed();
}
