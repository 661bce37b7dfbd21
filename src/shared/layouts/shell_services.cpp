#include "shared/layouts/shell_services.h"

#include "core/di/service_locator.h"
#include "platform/clock.h"

ShellServices ShellServices::current() {
    if (serviceLocator().isRegistered<ShellServices>()) return *serviceLocator().get<ShellServices>();
    return {};
}

std::shared_ptr<Clock> ShellServices::clockOrSystem() const { return clock ? clock : Clock::system(); }
