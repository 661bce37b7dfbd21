#include "app/wiring/wiring_support.h"
#include "core/database/app_database.h"
#include "features/device/presentation/device_page.h"

template <>
DevicePage::Dependencies wiredDependencies<DevicePage>() {
    // One service per page: it holds no state between loads.
    auto service = std::make_shared<DeviceInfoService>(wiredIfRegistered<AppDatabase>(serviceLocator()));
    return {[service](double r, double w, double h) { return service->getCapabilities(r, w, h); }};
}
