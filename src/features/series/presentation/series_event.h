#pragma once

#include "core/catalogue/series.h"
#include "features/catalogue/presentation/catalogue_list_event.h"

// What the series catalogue screen and its cards send to the series list controller.
using SeriesEvents = CatalogueListEvents<Series>;
using SeriesStarted = SeriesEvents::Started;
using SeriesRefreshed = SeriesEvents::Refreshed;
using SeriesCategorySelected = SeriesEvents::CategorySelected;
using SeriesLoadMore = SeriesEvents::LoadMore;
using SeriesSearched = SeriesEvents::Searched;
using SeriesFavoriteToggled = SeriesEvents::FavoriteToggled;
using SeriesEvent = SeriesEvents::Event;
