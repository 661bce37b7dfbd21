#pragma once

#include "core/catalogue/category_name_cache.h"
#include "features/catalogue/presentation/catalogue_list_bloc.h"
#include "features/series/presentation/series_event.h"
#include "features/series/presentation/series_state.h"

class GetSeriesCategoriesUseCase;
class GetSeriesUseCase;
class SeriesRepository;

// The names of the series list controller, the movie one's twin.
struct SeriesListTraits : SeriesEvents {
    using Item = Series;
    using State = SeriesState;
    using CategoriesUseCase = GetSeriesCategoriesUseCase;
    using ItemsUseCase = GetSeriesUseCase;
    using Repository = SeriesRepository;
    static constexpr const char* kLogPrefix = "[SeriesBloc] ❌ ";
    static constexpr const char* kStartFailure = "Impossible de charger les séries. Vérifiez votre connexion.";
    // Where the repository keeps the names of the categories it last received.
    static const QString& categoryNamesKey() { return category_name_cache::kSeriesKey; }
};

// The series catalogue's controller: one per visit of the screen.
class SeriesBloc final : public CatalogueListBloc<SeriesListTraits> {
public:
    using CatalogueListBloc::CatalogueListBloc;
};
