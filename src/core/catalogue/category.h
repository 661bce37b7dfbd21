#pragma once
#include "features/live/domain/category.h"
