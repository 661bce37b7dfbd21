#include "app/wiring/wiring_support.h"

#include "platform/clock.h"

std::shared_ptr<Clock> wiredClock(ServiceLocator& locator) {
    return locator.isRegistered<Clock>() ? locator.get<Clock>() : Clock::system();
}
