/*
 * Fetches the movie screen's dependencies and starts the shared screen binding with them.
 */
#include "features/vod/presentation/vod_screen_controller.h"

VodScreenController::VodScreenController(QObject* parent) : CatalogueScreenBinding(parent) {}

void VodScreenController::wire() { startWith(wiredDependencies<VodScreenController>()); }
