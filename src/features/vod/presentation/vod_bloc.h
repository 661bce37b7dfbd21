#pragma once

#include "core/catalogue/category_name_cache.h"
#include "features/catalogue/presentation/catalogue_list_bloc.h"
#include "features/vod/presentation/vod_event.h"
#include "features/vod/presentation/vod_state.h"

class GetVodCategoriesUseCase;
class GetVodItemsUseCase;
class VodRepository;

// The names of the movie list controller.
struct VodListTraits : VodEvents {
    using Item = VodItem;
    using State = VodState;
    using CategoriesUseCase = GetVodCategoriesUseCase;
    using ItemsUseCase = GetVodItemsUseCase;
    using Repository = VodRepository;
    static constexpr const char* kLogPrefix = "[VodBloc] ❌ ";
    static constexpr const char* kStartFailure = "Impossible de charger les films. Vérifiez votre connexion.";
    // Where the repository keeps the names of the categories it last received.
    static const QString& categoryNamesKey() { return category_name_cache::kVodKey; }
};

// The movie catalogue's controller: one per visit of the screen.
class VodBloc final : public CatalogueListBloc<VodListTraits> {
public:
    using CatalogueListBloc::CatalogueListBloc;
};
