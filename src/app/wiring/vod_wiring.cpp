/*
 * Wires the film list, the film detail screen and the trailer lookup. The detail screen and the
 * lookup reach their repositories and the router through callbacks, which stay empty when the
 * service behind them is not registered. The trailer lookup also takes its opener from the system
 * and its host from the deployment configuration, so these two do not depend on the locator.
 */
#include "app/wiring/wiring_support.h"
#include "core/player/player_manager.h"
#include "core/router/app_router.h"
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/tmdb_repository.h"
#include "core/tmdb/trailer_finder.h"
#include "features/vod/domain/vod_repository.h"
#include "features/vod/presentation/trailer_lookup.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "features/vod/presentation/vod_detail_controller.h"
#include "features/vod/presentation/vod_screen_controller.h"
#include "platform/deployment_config.h"
#include "platform/external_programs.h"
#include "platform/preferences_store.h"

template <>
VodScreenController::Dependencies wiredDependencies<VodScreenController>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<VodBloc>(locator), wiredIfRegistered<PreferencesStore>(locator)};
}

template <>
VodDetailController::Dependencies wiredDependencies<VodDetailController>() {
    auto& locator = serviceLocator();
    VodDetailController::Dependencies dependencies;
    dependencies.bloc = wiredIfRegistered<VodDetailBloc>(locator);
    if (auto repository = wiredIfRegistered<TmdbRepository>(locator))
        dependencies.movieInfo = [repository](QString title) { return repository->getMovieInfo(std::move(title)); };
    // The lambda shares ownership of the repository, and reads the stored position at the time of
    // the call.
    if (auto repository = wiredIfRegistered<VodRepository>(locator)) {
        dependencies.storedPosition = [repository](QString id) { return repository->getLastPosition(std::move(id)); };
    }
    if (auto router = wiredIfRegistered<AppRouter>(locator)) {
        dependencies.push = [router](const QString& location, const QVariant& extra) { router->push(location, extra); };
    }
    return dependencies;
}

template <>
TrailerLookup::Dependencies wiredDependencies<TrailerLookup>() {
    auto& locator = serviceLocator();
    TrailerLookup::Dependencies dependencies;
    // The finder is made here over the datasource; without one it stays null.
    if (auto tmdb = wiredIfRegistered<TmdbDatasource>(locator))
        dependencies.finder = std::make_shared<TrailerFinder>(tmdb);
    dependencies.opener = UrlOpener::system();
    // Must be set before the lambda below, which copies this field when it is created.
    dependencies.youtubeHost = DeploymentConfig::current().youtubeHost;
    // The host is fixed at wiring, but the resolver is looked for at each call. An empty answer
    // counts as not being able to play.
    dependencies.playsYoutube = [host = dependencies.youtubeHost] {
        return !PlayerManager::youtubeResolver(host).isEmpty();
    };
    if (auto router = wiredIfRegistered<AppRouter>(locator)) {
        // The arguments travel as a variant in the route's extra value, so the player route has to
        // read them back from that form.
        dependencies.openPlayer = [router](const PlayerArgs& args) {
            router->push(QStringLiteral("/player"), args.toVariant());
        };
    }
    return dependencies;
}
