/*
 * Builds what ActorController works with: the clock, plus a person lookup that is set only when a
 * TmdbRepository is registered and otherwise stays empty.
 */
#include "app/wiring/wiring_support.h"
#include "features/actors/presentation/actor_controller.h"

template <>
ActorController::Dependencies wiredDependencies<ActorController>() {
    auto& locator = serviceLocator();
    ActorController::Dependencies dependencies{{}, wiredClock(locator)};
    if (auto repository = wiredIfRegistered<TmdbRepository>(locator))
        dependencies.personDetails = [repository](qint64 id) { return repository->getPersonDetails(id); };
    return dependencies;
}
