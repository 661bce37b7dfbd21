/*
 * Constructs the series list screen's controller and starts it with its wired dependencies.
 */
#include "features/series/presentation/series_screen_controller.h"

SeriesScreenController::SeriesScreenController(QObject* parent) : CatalogueScreenBinding(parent) {}

void SeriesScreenController::wire() { startWith(wiredDependencies<SeriesScreenController>()); }
