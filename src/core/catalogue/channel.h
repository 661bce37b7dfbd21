#pragma once
#include "features/live/domain/channel.h"
