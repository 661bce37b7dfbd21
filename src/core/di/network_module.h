#pragma once

// The container's NetworkModule is the one that builds the provider HTTP client.
#include "core/network/network_module.h"
