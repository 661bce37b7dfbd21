/*
 * Collects the services behind the screen of rated titles by category, taking those that are
 * registered, and passes them on as one set.
 */
#include "app/wiring/wiring_support.h"
#include "core/parental/parental_control.h"
#include "features/rated_by_category/domain/rated_content_repository.h"
#include "features/rated_by_category/presentation/rated_by_category_controller.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

template <>
RatedByCategoryController::Dependencies wiredDependencies<RatedByCategoryController>() {
    auto& locator = serviceLocator();
    // The values match the fields of Dependencies by position, so a field added or moved there
    // needs the same change here.
    return {wiredIfRegistered<PreferencesStore>(locator),
            wiredIfRegistered<RatedContentRepository>(locator),
            wiredIfRegistered<VodRepository>(locator),
            wiredIfRegistered<SeriesRepository>(locator),
            wiredClock(locator),
            wiredIfRegistered<ParentalControl>(locator)};
}
