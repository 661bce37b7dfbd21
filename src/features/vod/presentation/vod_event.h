#pragma once

#include "core/catalogue/vod_item.h"
#include "features/catalogue/presentation/catalogue_list_event.h"

// What the movie catalogue screen and its cards send to the movie list controller.
using VodEvents = CatalogueListEvents<VodItem>;
using VodStarted = VodEvents::Started;
using VodRefreshed = VodEvents::Refreshed;
using VodCategorySelected = VodEvents::CategorySelected;
using VodLoadMore = VodEvents::LoadMore;
using VodSearched = VodEvents::Searched;
using VodFavoriteToggled = VodEvents::FavoriteToggled;
using VodEvent = VodEvents::Event;
