/*
 * Hands QML the sleep timer service, fetching the wired dependencies on the first read unless
 * setDependencies ran before, and shares ownership of it.
 */
#include "player_services.h"

#include "core/services/sleep_timer_service.h"

PlayerServices::PlayerServices(QObject* parent) : QObject(parent) {}

PlayerServices::~PlayerServices() = default;

void PlayerServices::setDependencies(Dependencies dependencies) {
    dependencies_ = std::move(dependencies);
    hasDependencies_ = true;
}

QObject* PlayerServices::sleepTimer() {
    if (!hasDependencies_) setDependencies(wiredDependencies<PlayerServices>());
    return dependencies_.sleepTimer.get();
}
