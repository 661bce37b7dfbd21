/*
 * Gives the favourites screen a new FavoritesBloc from the container's factory row, or an empty
 * pointer without that row.
 */
#include "app/wiring/wiring_support.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/favorites/presentation/favorites_screen_controller.h"

template <>
FavoritesScreenController::Dependencies wiredDependencies<FavoritesScreenController>() {
    return {wiredIfRegistered<FavoritesBloc>(serviceLocator())};
}
