#include "features/settings/presentation/device_auto_filter_switch.h"

#include "core/di/service_locator.h"
#include "core/utils/category_sorter.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

DeviceAutoFilterSwitch::DeviceAutoFilterSwitch(QObject* parent)
    : DeviceAutoFilterSwitch(serviceLocator().get<PreferencesStore>(), parent) {}

DeviceAutoFilterSwitch::DeviceAutoFilterSwitch(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent),
      preferences_(std::move(preferences)),
      enabled_(CategorySorter::isDeviceAutoFilterEnabled(*preferences_)) {}

QString DeviceAutoFilterSwitch::subtitle() const {
    const auto texts = S::of();
    const auto ids = CategorySorter::deviceAutoHiddenIds(*preferences_);
    if (enabled_ && !ids.isEmpty()) return texts->deviceAutoFilterActive(int(ids.size()));
    return texts->deviceAutoFilterDesc();
}

void DeviceAutoFilterSwitch::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit changed();
    CategorySorter::setDeviceAutoFilter(*preferences_, enabled);
    emit changed();
}
