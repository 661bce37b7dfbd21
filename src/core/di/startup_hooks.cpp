/*
 * Holds the process's one hook set, built at the first call.
 */
#include "core/di/startup_hooks.h"

StartupHooks& startupHooks() {
    static StartupHooks hooks;
    return hooks;
}
