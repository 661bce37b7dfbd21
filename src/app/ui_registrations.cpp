/*
 * Fills the container with the recipes for the screen controllers. Nothing is built here: each row
 * keeps a lambda that runs when its type is asked for, so a row may name types registered further
 * down. Factory rows give a new controller at each request, while lazy singletons are made on the
 * first request and then shared. AuthBloc is the shared centre: the AuthStateSource and
 * AuthSession rows hand out that same object, and it resets the shared LiveSession. The lambdas
 * hold the locator by reference, so it must outlive them.
 */
#include "app/ui_registrations.h"

#include "app/wiring/live_wiring.h"
#include "app/wiring/wiring_support.h"

#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/parental/parental_control.h"
#include "core/router/auth_state_source.h"
#include "core/providers/provider_service.h"
#include "core/recommendations/recommendation_engine.h"
#include "core/services/stream_health_checker.h"
#include "core/services/zapping_service.h"
#include "core/state/friend_activity_state.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/provider_service_session.h"
#include "features/challenges/presentation/challenges_bloc.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/friends/domain/friend_repository.h"
#include "features/friends/presentation/friends_bloc.h"
#include "features/home/presentation/home_bloc.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/live_repository.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "features/live/presentation/live_session.h"
#include "features/search/presentation/search_bloc.h"
#include "features/season/presentation/season_bloc.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/domain/get_series_use_case.h"
#include "features/series/domain/series_repository.h"
#include "features/series/presentation/series_bloc.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "features/sub_profiles/presentation/sub_profile_bloc.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"
#include "features/vod/domain/vod_repository.h"
#include "features/vod/presentation/vod_bloc.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

// A type fetched with get needs its row by the time the controller is requested, not when this
// function runs. ParentalControl goes through wiredIfRegistered instead, so each controller that
// takes it must accept an empty pointer.
void registerUiControllers(ServiceLocator& locator) {
    locator.registerFactory<SubProfileBloc>([&locator] {
        return std::make_shared<SubProfileBloc>(locator.get<SubProfileRepository>(), locator.get<SubProfileService>(),
                                                wiredIfRegistered<ParentalControl>(locator));
    });
    // FavoritesScreenController's wiring asks for this row, and as a factory it gives each screen
    // its own controller: state held in one is not seen by the next.
    locator.registerFactory<FavoritesBloc>([&locator] {
        return std::make_shared<FavoritesBloc>(locator.get<FavoritesRepository>(), locator.get<PreferencesStore>(),
                                               wiredIfRegistered<ParentalControl>(locator));
    });
    locator.registerFactory<SeasonBloc>(
        [&locator] { return std::make_shared<SeasonBloc>(locator.get<SeasonService>()); });
    locator.registerFactory<ChallengesBloc>([&locator] {
        // SeasonService is also asked for by the SeasonBloc row; whether both controllers see the
        // same object is decided by the service's own row, not here.
        return std::make_shared<ChallengesBloc>(locator.get<ChallengeService>(), locator.get<SeasonService>());
    });
    // The friends screen's wiring tests only for this row, so FriendRepository and
    // FriendActivityState must be registered wherever this one is.
    locator.registerFactory<FriendsBloc>([&locator] {
        return std::make_shared<FriendsBloc>(locator.get<FriendRepository>(), locator.get<FriendActivityState>());
    });
    // One per visit of "/home"
    locator.registerFactory<HomeBloc>([&locator] {
        // A std::exception thrown while these services are made is caught by
        // wiredDependencies<HomeScreenController>, which logs it and leaves the screen without
        // this controller.
        return std::make_shared<HomeBloc>(locator.get<HomeRepository>(), locator.get<PreferencesStore>(),
                                          locator.get<RecommendationEngine>(), locator.get<SubProfileService>(),
                                          locator.get<VodRepository>(), locator.get<SeriesRepository>(),
                                          wiredIfRegistered<ParentalControl>(locator));
    });
    // This must stay a singleton: the router, the AuthSession readers and the login screen have to
    // see one sign-in state. With a factory, each would follow a controller of its own.
    locator.registerLazySingleton<AuthBloc>([&locator] {
        return std::make_shared<AuthBloc>(
            locator.get<GetProfilesUseCase>(), locator.get<AddProfileUseCase>(), locator.get<DeleteProfileUseCase>(),
            locator.get<ValidateProfileUseCase>(), std::make_shared<ProviderServiceSession>([&locator] {
                // The lookup runs at each call rather than once at construction, so a
                // ProviderService registered after AuthBloc was built is still found, and null
                // stands for none.
                return locator.isRegistered<ProviderService>() ? locator.get<ProviderService>() : nullptr;
            }),
            // Sign-out and every change of active profile drop the live screen's kept controller.
            [session = locator.get<LiveSession>()] { session->reset(); });
    });
    locator.registerFactory<SearchBloc>([&locator] {
        // Dependencies is filled by position, so a member added or moved there must be added or
        // moved here too.
        return std::make_shared<SearchBloc>(
            SearchBloc::Dependencies{locator.get<LiveRepository>(), locator.get<SeriesRepository>(),
                                     locator.get<VodRepository>(), locator.get<PreferencesStore>(), wiredClock(locator),
                                     achievementTrackerOf(locator), wiredIfRegistered<ParentalControl>(locator)});
    });
    // One per visit of the movie catalogue
    locator.registerFactory<VodBloc>([&locator] {
        return std::make_shared<VodBloc>(locator.get<GetVodCategoriesUseCase>(), locator.get<GetVodItemsUseCase>(),
                                         locator.get<VodRepository>(), locator.get<PreferencesStore>(), Clock::system(),
                                         wiredIfRegistered<ParentalControl>(locator));
    });
    // One per detail screen
    locator.registerFactory<SeriesDetailBloc>(
        [&locator] { return std::make_shared<SeriesDetailBloc>(locator.get<GetSeriesDetailUseCase>()); });
    // A factory row takes no arguments, so the controller starts without knowing which title to
    // show; the screen has to tell it afterwards.
    locator.registerFactory<VodDetailBloc>(
        [&locator] { return std::make_shared<VodDetailBloc>(locator.get<GetVodDetailUseCase>()); });
    // One per visit of the series catalogue
    locator.registerFactory<SeriesBloc>([&locator] {
        return std::make_shared<SeriesBloc>(locator.get<GetSeriesCategoriesUseCase>(), locator.get<GetSeriesUseCase>(),
                                            locator.get<SeriesRepository>(), locator.get<PreferencesStore>(),
                                            Clock::system(), wiredIfRegistered<ParentalControl>(locator));
    });
    // The router follows the sign-in controller itself.
    locator.registerLazySingleton<AuthStateSource>([&locator] { return locator.get<AuthBloc>(); });
    // Other features read the signed-in account and sign out through the same controller.
    locator.registerLazySingleton<AuthSession>([&locator] { return locator.get<AuthBloc>(); });
    // The live screen keeps one (LiveSession); the mosaic makes its own
    locator.registerLazySingleton<LiveSession>([] { return std::make_shared<LiveSession>(); });
    // The building is left to buildLiveBloc because the live wiring also calls it when this row is
    // absent, which keeps both ways of making the controller the same.
    locator.registerFactory<LiveBloc>([&locator] { return buildLiveBloc(locator); });
}
