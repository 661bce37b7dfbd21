/*
 * Instantiates the shared list controller for movies, with the use cases' full definitions
 * included.
 */
#include "features/vod/presentation/vod_bloc.h"

#include "features/catalogue/presentation/catalogue_list_bloc_impl.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"

template class CatalogueListBloc<VodListTraits>;
