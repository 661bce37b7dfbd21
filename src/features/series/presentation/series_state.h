#pragma once

#include "core/catalogue/series.h"
#include "features/catalogue/presentation/catalogue_list_state.h"

struct SeriesStateNames {
    static constexpr const char* kStateName = "SeriesState";
    static constexpr const char* kItemsField = "series";
};

// The state of the series catalogue: initial, loading, success (the series in `items`, shown as "series")
// or error.
using SeriesState = CatalogueState<Series, SeriesStateNames>;
