/*
 * Supplies the series list screen and the series detail screen. The list gets its services
 * directly, while the detail screen gets mostly callbacks that wrap a repository or the router. A
 * callback whose service is not registered stays empty, so it has to be tested before it is
 * called.
 */
#include "app/wiring/wiring_support.h"
#include "core/router/app_router.h"
#include "core/state/playback_state.h"
#include "core/tmdb/tmdb_repository.h"
#include "features/series/domain/series_repository.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/series/presentation/series_detail_controller.h"
#include "features/series/presentation/series_screen_controller.h"
#include "platform/preferences_store.h"

template <>
SeriesScreenController::Dependencies wiredDependencies<SeriesScreenController>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<SeriesBloc>(locator), wiredIfRegistered<PreferencesStore>(locator)};
}

template <>
SeriesDetailController::Dependencies wiredDependencies<SeriesDetailController>() {
    auto& locator = serviceLocator();
    SeriesDetailController::Dependencies dependencies;
    dependencies.bloc = wiredIfRegistered<SeriesDetailBloc>(locator);
    // The lambda holds a shared reference, which keeps the repository alive as long as the
    // callback exists. The name is taken by value so it can be moved into the call.
    if (auto repository = wiredIfRegistered<TmdbRepository>(locator))
        dependencies.showInfo = [repository](QString name) { return repository->getTvShowInfo(std::move(name)); };
    if (auto repository = wiredIfRegistered<SeriesRepository>(locator))
        dependencies.markWatched = SeriesDetailController::watchedMarker(repository);
    if (auto router = wiredIfRegistered<AppRouter>(locator)) {
        dependencies.push = [router](const QString& location, const QVariant& extra) { router->push(location, extra); };
    }
    dependencies.playback = wiredIfRegistered<PlaybackState>(locator);
    return dependencies;
}
