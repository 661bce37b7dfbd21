/*
 * Gives the challenges screen its controller; ChallengesBloc has a factory row, so each call
 * brings a new one.
 */
#include "app/wiring/wiring_support.h"
#include "features/challenges/presentation/challenges_bloc.h"
#include "features/challenges/presentation/challenges_screen_controller.h"

template <>
ChallengesScreenController::Dependencies wiredDependencies<ChallengesScreenController>() {
    return {wiredIfRegistered<ChallengesBloc>(serviceLocator())};
}
