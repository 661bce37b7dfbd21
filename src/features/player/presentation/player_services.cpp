#include "player_services.h"

#include "core/di/service_locator.h"
#include "core/services/sleep_timer_service.h"

QObject* PlayerServices::sleepTimer() const {
    auto& locator = serviceLocator();
    return locator.isRegistered<SleepTimerService>() ? locator.get<SleepTimerService>().get() : nullptr;
}
