/*
 * Hands the season screen its SeasonBloc, the single service it takes from the locator.
 */
#include "app/wiring/wiring_support.h"
#include "features/season/presentation/season_bloc.h"
#include "features/season/presentation/season_screen_controller.h"

template <>
SeasonScreenController::Dependencies wiredDependencies<SeasonScreenController>() {
    return {wiredIfRegistered<SeasonBloc>(serviceLocator())};
}
