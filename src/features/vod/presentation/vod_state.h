#pragma once

#include "core/catalogue/vod_item.h"
#include "features/catalogue/presentation/catalogue_list_state.h"

struct VodStateNames {
    static constexpr const char* kStateName = "VodState";
    static constexpr const char* kItemsField = "items";
};

// The state of the movie catalogue: initial, loading, success (the movies in `items`) or error.
using VodState = CatalogueState<VodItem, VodStateNames>;
