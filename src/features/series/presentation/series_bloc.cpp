/*
 * Instantiates the series list controller's template here, where both use cases are complete
 * types.
 */
#include "features/series/presentation/series_bloc.h"

#include "features/catalogue/presentation/catalogue_list_bloc_impl.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_use_case.h"

template class CatalogueListBloc<SeriesListTraits>;
