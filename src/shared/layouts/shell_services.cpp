/*
 * Falls back to the system clock when none is set.
 */
#include "shared/layouts/shell_services.h"

#include "platform/clock.h"

std::shared_ptr<Clock> ShellServices::clockOrSystem() const { return clock ? clock : Clock::system(); }
