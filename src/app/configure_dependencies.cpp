/*
 * Wires the application together: it fills a service locator with builders and sets the start-up
 * hooks, while building almost nothing itself. A lazy singleton's builder runs at the first get
 * and its result is shared from then on; a factory's builder runs at each get. Builders fetch
 * their collaborators from the same locator, so a first get can build a whole chain, and a row may
 * name a type registered further down. Preferences are the exception: they are loaded and migrated
 * during registration, so the returned task must finish before services are requested.
 */
#include "app/configure_dependencies.h"

#include "app/wiring/wiring_support.h"
#include "core/auth/active_profile_provider.h"
#include "core/backup/backup_service.h"
#include "core/cast/cast_service.h"
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/app_database.h"
#include "core/demo/demo_catalog.h"
#include "core/di/service_locator.h"
#include "core/collections/collections_service.h"
#include "core/di/startup_hooks.h"
#include "core/di/storage_module.h"
#include "core/epg/epg_reminder_notices.h"
#include "core/epg/epg_reminder_service.h"
#include "core/frame/achievement_toast_queue.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/rpg_class_calculator.h"
#include "core/gamification/season_service.h"
#include "core/network/api_client.h"
#include "core/network/doh_resolver.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/omdb/omdb_datasource.h"
#include "core/parental/parental_control.h"
#include "core/player/external_players.h"
#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/player_level_source.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/providers/stream_url_builder.h"
#include "core/recommendations/recommendation_engine.h"
#include "core/router/app_router.h"
#include "core/security/secure_storage.h"
#include "core/services/background_services.h"
#include "core/services/geo_service.h"
#include "core/services/pip_service.h"
#include "core/services/sleep_timer_service.h"
#include "core/services/speed_test_service.h"
#include "core/services/stealth_service.h"
#include "core/services/stream_health_checker.h"
#include "core/services/stream_resolver.h"
#include "core/services/update_service.h"
#include "core/services/visual_filter_service.h"
#include "core/services/zapping_service.h"
#include "core/state/friend_activity_state.h"
#include "core/state/inactivity_service.h"
#include "core/state/playback_state.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/sync/sync_service.h"
#include "core/theme/theme_manager.h"
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/tmdb_repository.h"
#include "features/auth/data/profile_local_datasource.h"
#include "features/auth/data/profile_remote_datasource.h"
#include "features/auth/data/profile_repository_impl.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/epg/data/epg_local_datasource.h"
#include "features/epg/data/epg_remote_datasource.h"
#include "features/epg/data/epg_repository_impl.h"
#include "features/epg/domain/get_epg_for_channel_use_case.h"
#include "features/favorites/data/favorites_repository_impl.h"
#include "features/friends/data/friend_local_datasource.h"
#include "features/friends/data/friend_repository_impl.h"
#include "features/friends/data/leaderboard_service.h"
#include "features/history/data/history_repository_impl.h"
#include "features/home/data/home_repository_impl.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"
#include "features/live/data/live_repository_impl.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/player/data/playback_repository_impl.h"
#include "features/profile/data/favorite_count_repository_impl.h"
#include "features/rated_by_category/data/rated_content_repository_impl.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_remote_datasource.h"
#include "features/series/data/series_repository_impl.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/domain/get_series_use_case.h"
#include "features/settings/domain/settings_visits.h"
#include "features/sub_profiles/data/family_activity_repository_impl.h"
#include "features/sub_profiles/data/sub_profile_local_datasource.h"
#include "features/sub_profiles/data/sub_profile_repository_impl.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_remote_datasource.h"
#include "features/vod/data/vod_repository_impl.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"
#include "core/player/player_engine_factory.h"
#include "platform/cast/mdns_browser.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/external_programs.h"
#include "platform/keychain_secure_store.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/stealth_layer.h"

// Fills the process-wide locator and hooks; the overload below does the work and also accepts a
// locator and hooks supplied by the caller. Both are taken by reference and captured by the
// builders and hooks, so they must outlive the task and whatever it registers.
QCoro::Task<> configureDependencies() { co_await configureDependencies(serviceLocator(), startupHooks()); }

// Registration order (each area adds its rows at its place; builders ask `locator` for their
// collaborators in the order listed; "F" marks a factory, "P" the one pre-resolved singleton):
//   1 CastService                 2 AppDatabase                 3 PreferencesStore (P)
//   4 HttpClient (NetworkModule)  5 GeoService                  6 SpeedTestService
//   7 StreamHealthChecker         8 AppRouter                   9 SecureStorage
//  10 ParentalControl            11 AchievementNotifier        12 InactivityService
//  13 SleepTimerService          14 FriendActivityState        15 PlaybackState
//  16 SubProfileService          17 PlayerManager              18 EpgReminderService
//  19 DohResolver                20 ProfileManager             21 StealthService
//  22 ThemeManager               23 ChallengeService           24 SeasonService
//  25 OwnedCosmeticsService      26 ZappingService             27 EpgLocalDatasource
//  28 FriendLocalDatasource      29 LiveLocalDatasource        30 SeriesLocalDatasource
//  31 SubProfileLocalDatasource  32 VodLocalDatasource         33 ActiveProfileProvider
//  34 ProfileLocalDatasource     35 SubProfileRepository       36 OmdbDatasource
//  37 TmdbDatasource             38 ProfileRemoteDatasource    39 ProviderService
//  40 DemoCatalog                41 SubProfileBloc (F)         42 StatsTracker
//  43 FavoritesBloc (F)          44 AchievementTracker         45 SeasonBloc (F)
//  46 ChallengesBloc (F)         47 BackupService              48 ApiClient
//  49 FriendRepository           50 StreamResolver             51 ProfileRepository
//  52 EpgRemoteDatasource        53 FriendsBloc (F)            54 SyncService
//  55 RecommendationEngine       56 LiveRemoteDatasource       57 SeriesRemoteDatasource
//  58 VodRemoteDatasource        59 TmdbRepository             60 UpdateService
//  61 EpgRepository              62 AuthRemoteDatasource       63 RpgClassCalculator
//  64 AddProfileUseCase          65 DeleteProfileUseCase       66 GetProfilesUseCase
//  67 ValidateProfileUseCase     68 VodRepository              69 LeaderboardService
//  70 GetEpgForChannelUseCase    71 LiveRepository             72 SeriesRepository
//  73 HomeBloc (F)               74 GetVodCategoriesUseCase    75 GetVodDetailUseCase
//  76 GetVodItemsUseCase         77 AuthBloc                   78 SearchBloc (F)
//  79 VodBloc (F)                80 GetSeriesCategoriesUseCase 81 GetSeriesDetailUseCase
//  82 GetSeriesUseCase           83 SeriesDetailBloc (F)       84 VodDetailBloc (F)
//  85 GetLiveCategoriesUseCase   86 GetLiveChannelsUseCase     87 SearchChannelsUseCase
//  88 ToggleFavoriteUseCase      89 SeriesBloc (F)             90 LiveBloc (F)
//  91 HistoryRepository (F)      92 PlaybackRepository (F)     93 FavoritesRepository (F)
//  94 HomeRepository             95 RatedContentRepository     96 FavoriteCountRepository
//  97 FamilyActivityRepository   98 ViewerIdentity
QCoro::Task<> configureDependencies(ServiceLocator& locator, StartupHooks& hooks) {
    // Held by the coroutine itself, so the module stays alive while the preferences are awaited
    // below.
    auto storage = std::make_shared<StorageModule>();
    // Shared because the HttpClient builder keeps a copy of this pointer and may run long after
    // this function has returned.
    auto network = std::make_shared<NetworkModule>();

    // The one cast session of the process; "cast_first" goes to the achievement tracker
    locator.registerLazySingleton<CastService>([&locator] {
        // StreamResolver is registered much further down, which works because this builder runs
        // only at the first get. The achievement tracker is looked up when an event is reported,
        // so making the cast session does not build the tracker and the statistics behind it.
        return std::make_shared<CastService>(
            Clock::system(), locator.get<StreamResolver>(),
            [&locator](const QString& id) { reportAchievementEvent(achievementTrackerOf(locator), id); },
            MdnsBrowser::targetFrom(DeploymentConfig::current().castDiscovery));
    });

    locator.registerLazySingleton<AppDatabase>([] {
        // The stripper is installed before the pointer is handed out, so no user of the locator
        // can hold this database without it. Code that makes its own AppDatabase, as the catalogue
        // bench does, has to set one itself if it needs it.
        auto database = std::make_shared<AppDatabase>();
        database->setCredentialStripper(&StreamUrlBuilder::storedForm);
        return database;
    });

    // The only suspension point of this function. While it waits, only CastService and AppDatabase
    // are registered, so a caller that does not await the task would find the other services
    // missing.
    auto preferences = co_await storage->preferences();
    // Before any screen reads it: a hidden-category list of the whole installation becomes the active profile's
    if (!HiddenCategories::adoptInstallationList(*preferences))
        klog::line(QStringLiteral("[MAIN] Hidden categories not moved to the active profile; tried again next start"));
    // Like the steps on either side, a failure here is logged and start-up goes on; none of the
    // three can keep the application from opening.
    if (!category_name_cache::dropInstallationNames(*preferences))
        klog::line(QStringLiteral("[MAIN] Category names of the whole installation kept; dropped next start"));
    // The last of three steps that work directly on the loaded store. They come before it is
    // registered, so no service can obtain it from the locator and read lists or locks that have
    // not been moved yet.
    if (!ParentalControl::adoptInstallationLocks(*preferences))
        klog::line(QStringLiteral("[MAIN] Parental locks not moved to the active profile; tried again next start"));
    // Registered as a finished object, not a builder, because loading it needs a co_await and the
    // builders are plain functions. The local pointer is empty after the move, so anything added
    // below must fetch the store from the locator.
    locator.registerSingleton<PreferencesStore>(std::move(preferences));

    // One client for the services that ask the locator for it: the provider, guide and catalogue
    // datasources, the profile check, OMDb and TMDB. The module is captured by value, which keeps
    // it alive for as long as this builder exists.
    locator.registerLazySingleton<HttpClient>([network] { return network->buildHttpClient(); });

    locator.registerLazySingleton<GeoService>([] { return std::make_shared<GeoService>(); });

    locator.registerLazySingleton<SpeedTestService>([] { return std::make_shared<SpeedTestService>(); });

    // Credentials come back from the active profile, read when a check needs them
    locator.registerLazySingleton<StreamHealthChecker>([&locator] {
        // The profile source is attached before the checker is returned, so whoever gets it finds
        // the source already set.
        auto checker = std::make_shared<StreamHealthChecker>(locator.get<PreferencesStore>(), Clock::system());
        checker->setProfileSource(std::make_shared<ActiveProfileSource>(locator.get<ActiveProfileProvider>()));
        return checker;
    });

    // Reads the sign-in state through AuthStateSource (a stand-in until the sign-in controller is registered);
    // opening the last of the settings screens is an achievement event
    locator.registerLazySingleton<AppRouter>([] {
        auto& l = serviceLocator();
        // Decided once, when the router is first built. An AuthStateSource registered after that
        // is not picked up, so it has to be in place before the first get of AppRouter; otherwise
        // the router keeps the manual source for the run.
        std::shared_ptr<AuthStateSource> auth =
            l.isRegistered<AuthStateSource>() ? l.get<AuthStateSource>() : std::make_shared<ManualAuthStateSource>();
        auto router = std::make_shared<AppRouter>(auth);
        // The slot captures a plain pointer. A shared one would sit inside the router's own
        // connection and keep the router alive for ever. With the router as context object too,
        // the connection ends when the router does.
        AppRouter* raw = router.get();
        QObject::connect(raw, &AppRouter::currentChanged, raw, [raw] {
            auto& locator = serviceLocator();
            // Without a registered store there is nowhere to record the visit, so the change of
            // page is passed over.
            if (!locator.isRegistered<PreferencesStore>()) return;
            // Each change of page is offered to the record, and the event goes out only when the
            // record answers true. The tracker is therefore not looked up on ordinary navigation.
            if (SettingsVisits::record(*locator.get<PreferencesStore>(), raw->current().pattern))
                reportAchievementEvent(achievementTrackerOf(locator), QStringLiteral("settings_explorer"));
        });
        return router;
    });

    // Wraps the system keychain. ParentalControl works on the same underlying store through
    // store(), so the keychain is opened through one object.
    locator.registerLazySingleton<SecureStorage>(
        [] { return std::make_shared<SecureStorage>(std::make_shared<KeychainSecureStore>()); });

    // The one parental lock of the process; its records are read at start-up (loadParentalControl below)
    locator.registerLazySingleton<ParentalControl>([&locator] {
        // Takes the raw store from SecureStorage, not the wrapper, so the first get of the lock
        // also builds SecureStorage.
        return std::make_shared<ParentalControl>(locator.get<SecureStorage>()->store(), locator.get<PreferencesStore>(),
                                                 Clock::system());
    });

    // The root view's overlay drains it
    locator.registerLazySingleton<AchievementNotifier>([] { return std::make_shared<AchievementNotifier>(); });
    // A second name for the same object: the builder returns the AchievementNotifier itself,
    // converted to its toast-queue interface. What the tracker hands to the notifier is thus what
    // the overlay drains; making a new object here would leave the overlay with an empty queue.
    locator.registerLazySingleton<AchievementToastQueue>([&locator] { return locator.get<AchievementNotifier>(); });

    locator.registerLazySingleton<InactivityService>([&locator] {
        auto service = std::make_shared<InactivityService>(Clock::system());
        // Both callbacks below hold a shared pointer to the lock, so it lives at least as long as
        // the inactivity service. The first tells whether the lock is in use, the second locks the
        // session.
        auto parental = locator.get<ParentalControl>();
        service->setParentalControl([parental] { return parental->isEnabled(); },
                                    [parental] { parental->lockSession(); });
        return service;
    });

    // Acts on the shared player, looked up at each use so it never makes one for nothing
    locator.registerLazySingleton<SleepTimerService>([&locator] {
        return std::make_shared<SleepTimerService>(
            [&locator]() -> PlayerManager* {
                // A plain get would build the player just to find that nothing is playing. With no
                // player made yet the timer receives null and has to cope with that. The raw
                // pointer is looked up at each use, and the locator stays the owner.
                return locator.isBuilt<PlayerManager>() ? locator.get<PlayerManager>().get() : nullptr;
            },
            Clock::system());
    });

    locator.registerLazySingleton<FriendActivityState>([] { return std::make_shared<FriendActivityState>(); });

    locator.registerLazySingleton<PlaybackState>([] { return std::make_shared<PlaybackState>(); });

    // Shares the process's one ParentalControl, so switching viewers and the screens that check
    // the lock see the same state.
    locator.registerLazySingleton<SubProfileService>(
        [&locator] { return std::make_shared<SubProfileService>(locator.get<ParentalControl>()); });

    // Made on first use and kept for the run; it draws through the video item
    locator.registerLazySingleton<PlayerManager>([&locator] {
        // The engine comes from a function, so the manager decides when an MpvPlayer is made. The
        // DohResolver is also passed as a lookup and is not built merely because the player is.
        return std::make_shared<PlayerManager>(
            locator.get<PreferencesStore>(), Clock::system(),
            [](const EngineConfig& config) { return std::make_unique<MpvPlayer>(config); },
            [&locator] { return locator.get<DohResolver>(); });
    });
    // beside it, the engines of the players a screen owns (the multi-screen's cells)
    locator.registerLazySingleton<PlayerEngineFactory>([] {
        return std::make_shared<PlayerEngineFactory>(
            PlayerEngineFactory{[](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
                // Each call makes a separate engine owned by its caller, apart from the one inside
                // PlayerManager, so closing one cell leaves the shared player alone.
                return std::make_unique<MpvPlayer>(config);
            }});
    });

    // The root view's reminder overlay sees the same service as its reminder source
    locator.registerLazySingleton<EpgReminderService>(
        [&locator] { return std::make_shared<EpgReminderService>(locator.get<PreferencesStore>(), Clock::system()); });
    // An adapter over the EpgReminderService registered just above. It fetches that singleton and
    // does not make a service of its own, so a reminder set on a guide screen is one the overlay
    // can show.
    locator.registerLazySingleton<EpgReminderSource>(
        [&locator] { return std::make_shared<EpgReminderNotices>(locator.get<EpgReminderService>()); });

    locator.registerLazySingleton<DohResolver>(
        [&locator] { return std::make_shared<DohResolver>(locator.get<PreferencesStore>()); });

    locator.registerLazySingleton<ProfileManager>(
        [&locator] { return std::make_shared<ProfileManager>(locator.get<PreferencesStore>()); });

    locator.registerLazySingleton<StealthService>([&locator] {
        return std::make_shared<StealthService>(locator.get<PreferencesStore>(), StealthLayer::system());
    });
    // Only stores the hook; the service is looked up when start-up calls it. Setting hooks here
    // thus builds nothing, and the locator is complete by the time one runs.
    hooks.initStealth = [&locator]() -> QCoro::Task<> { co_await locator.get<StealthService>()->init(); };
    // One set of visual filters for the run, loaded at start-up; the root view reads it through one filter
    // source and the display settings change it.
    locator.registerLazySingleton<VisualFilterService>(
        [&locator] { return std::make_shared<VisualFilterService>(locator.get<PreferencesStore>()); });
    // A plain function, unlike the stealth hook above, so the filters are loaded by the time the
    // call returns.
    hooks.initVisualFilters = [&locator] { locator.get<VisualFilterService>()->init(); };
    // The collections are read once before the first screen.
    locator.registerLazySingleton<CollectionsService>([] { return std::make_shared<CollectionsService>(); });
    // The service is made empty and receives the preferences and the clock here. Code that gets
    // CollectionsService before this hook has run finds it without its stored collections.
    hooks.initCollections = [&locator] {
        locator.get<CollectionsService>()->init(*locator.get<PreferencesStore>(), *Clock::system());
    };
    // The adapter reads the same VisualFilterService that the hook above loads, so the root view
    // and the display settings work on one set of values.
    locator.registerLazySingleton<ColorFilterSource>(
        [&locator] { return std::make_shared<VisualFilterColorSource>(locator.get<VisualFilterService>()); });
    // The one window's picture in picture; the window is handed in once the root view has made it.
    locator.registerLazySingleton<PipService>([] { return std::make_shared<PipService>(); });

    // A change of theme mode is an achievement event
    locator.registerLazySingleton<ThemeManager>([&locator] {
        auto manager = std::make_shared<ThemeManager>(locator.get<PreferencesStore>());
        ThemeManager* raw = manager.get();
        // The changed signal can fire without the mode being different, so the slot remembers the
        // last mode it saw, starting with the one in force when the manager is built. Going from
        // mode A to B reports once, a further signal in B is ignored, and returning to A reports
        // again. The lambda is mutable so that it can update that memory.
        QObject::connect(raw, &ThemeManager::changed, raw, [&locator, raw, mode = raw->themeMode()]() mutable {
            if (raw->themeMode() == mode) return;
            // Updated before the report, so a changed signal raised during it already compares
            // equal and sends no second event.
            mode = raw->themeMode();
            reportAchievementEvent(achievementTrackerOf(locator), QStringLiteral("theme_change"));
        });
        return manager;
    });

    // Follows the favourite lists from its creation, for the "add favourites" challenge
    locator.registerLazySingleton<ChallengeService>([&locator] {
        // Because it counts from its creation, the moment of the first get matters: favourites
        // added earlier in the run are not seen as they happen. StatsTracker and BackupService
        // both ask for it and can therefore be what creates it.
        return std::make_shared<ChallengeService>(locator.get<AppDatabase>(), locator.get<PreferencesStore>(),
                                                  Clock::system());
    });

    locator.registerLazySingleton<SeasonService>(
        [&locator] { return std::make_shared<SeasonService>(locator.get<AppDatabase>()); });

    locator.registerLazySingleton<OwnedCosmeticsService>(
        [&locator] { return std::make_shared<OwnedCosmeticsService>(locator.get<AppDatabase>()); });

    // Its own short-lived client per warm-up; addresses get their credentials back from the active profile
    locator.registerLazySingleton<ZappingService>([&locator] {
        // Gets the same StreamResolver as the cast session and the external players, so an address
        // is completed in the same way on each of these paths.
        return std::make_shared<ZappingService>(locator.get<AppDatabase>(), locator.get<StreamResolver>());
    });

    // This and the other local datasources below work on the one AppDatabase. That matters at
    // shutdown, where the quit code waits for the pending jobs of that single instance before
    // closing it.
    locator.registerLazySingleton<EpgLocalDatasource>(
        [&locator] { return std::make_shared<EpgLocalDatasource>(locator.get<AppDatabase>()); });

    locator.registerLazySingleton<FriendLocalDatasource>(
        [&locator] { return std::make_shared<FriendLocalDatasource>(locator.get<AppDatabase>()); });
    locator.registerLazySingleton<LiveLocalDatasource>(
        [&locator] { return std::make_shared<LiveLocalDatasource>(locator.get<AppDatabase>()); });
    locator.registerLazySingleton<SeriesLocalDatasource>(
        [&locator] { return std::make_shared<SeriesLocalDatasource>(locator.get<AppDatabase>()); });

    locator.registerLazySingleton<SubProfileLocalDatasource>(
        [&locator] { return std::make_shared<SubProfileLocalDatasource>(locator.get<AppDatabase>()); });

    locator.registerLazySingleton<VodLocalDatasource>(
        [&locator] { return std::make_shared<VodLocalDatasource>(locator.get<AppDatabase>()); });

    locator.registerLazySingleton<ActiveProfileProvider>([&locator] {
        // Needs the database, the preferences and the secure storage together, so its first get
        // builds the database and the keychain wrapper if nothing has done so yet. The remote
        // datasources, the stream resolver and the provider service share this instance and so
        // agree on which profile is active.
        return std::make_shared<ActiveProfileProvider>(locator.get<AppDatabase>(), locator.get<PreferencesStore>(),
                                                       locator.get<SecureStorage>());
    });

    locator.registerLazySingleton<ProfileLocalDatasource>([&locator] {
        // Takes the same three stores as ActiveProfileProvider. Sharing one SecureStorage lets a
        // password saved through this datasource be found by the provider.
        return std::make_shared<ProfileLocalDatasource>(locator.get<AppDatabase>(), locator.get<PreferencesStore>(),
                                                        locator.get<SecureStorage>());
    });
    // The two migrations run one after the other, the playlist secrets only once the passwords are
    // done. The captured reference lives in the lambda, not in the coroutine's frame, and is used
    // again after the first co_await, so this hook must not be replaced or destroyed while it is
    // running.
    hooks.migratePasswords = [&locator]() -> QCoro::Task<> {
        co_await locator.get<ProfileLocalDatasource>()->migratePasswordsToSecureStorage();
        co_await locator.get<ProfileLocalDatasource>()->migratePlaylistSecrets();
    };
    // Until start-up awaits this hook the lock has not read its records, so screens that depend on
    // it must come after.
    hooks.loadParentalControl = [&locator]() -> QCoro::Task<> { co_await locator.get<ParentalControl>()->load(); };

    // Registered under its interface, as are the other repositories. Users must ask for
    // SubProfileRepository, since the Impl type itself has no row.
    locator.registerLazySingleton<SubProfileRepository>(
        [&locator] { return std::make_shared<SubProfileRepositoryImpl>(locator.get<SubProfileLocalDatasource>()); });

    // The one answer to "who is shown as watching", and where the profile screen's edits of a viewer go
    locator.registerLazySingleton<ViewerIdentity>([&locator] {
        // Looked up once and then held by the lambda below, so saving a viewer does not go through
        // the locator again and the repository lives as long as this service.
        auto viewers = locator.get<SubProfileRepository>();
        return std::make_shared<ViewerIdentity>(
            locator.get<ProfileManager>(), locator.get<SubProfileService>(),
            [viewers](SubProfile viewer) { return viewers->updateSubProfile(std::move(viewer)); });
    });

    // Nothing asks OMDb yet
    locator.registerLazySingleton<OmdbDatasource>(
        [&locator] { return std::make_shared<OmdbDatasource>(locator.get<HttpClient>()); });

    // The shared client keeps the TMDB hosts on https, checks their pins and scrubs failures
    locator.registerLazySingleton<TmdbDatasource>([&locator] {
        // Uses the client shared with the provider requests, unlike DemoCatalog below, so a change
        // to the rules of that client reaches TMDB too.
        return std::make_shared<TmdbDatasource>(locator.get<HttpClient>(), DeploymentConfig::current());
    });

    locator.registerLazySingleton<ProfileRemoteDatasource>(
        [&locator] { return std::make_shared<ProfileRemoteDatasource>(locator.get<HttpClient>()); });

    locator.registerLazySingleton<ProviderService>([&locator] {
        // The source made here is separate from the one given to StreamHealthChecker, but both
        // wrap the same ActiveProfileProvider, so they follow the same profile.
        return std::make_shared<ProviderService>(
            locator.get<HttpClient>(), std::make_shared<ActiveProfileSource>(locator.get<ActiveProfileProvider>()),
            locator.get<PreferencesStore>());
    });

    // Its own client, with the deployment's TMDB token and host
    locator.registerLazySingleton<DemoCatalog>(
        [] { return std::make_shared<DemoCatalog>(DeploymentConfig::current()); });

    locator.registerLazySingleton<StatsTracker>([&locator] {
        // Building the statistics builds the challenge and season services as well, and with them
        // the database. ChallengeService must be the locator's instance, since progress counted on
        // a private copy would be invisible to the others.
        return std::make_shared<StatsTracker>(locator.get<PreferencesStore>(), locator.get<ChallengeService>(),
                                              locator.get<SeasonService>(), Clock::system());
    });

    // Also what the shell's header reads the level from. Building it builds the statistics and so the
    // challenge service, which follows the favourites from then on.
    locator.registerLazySingleton<AchievementTracker>([&locator] {
        // The notifier is passed as a lookup, not as an object, so the tracker can be built before
        // any notifier exists. Whatever it announces goes to the single AchievementNotifier, which
        // is also the toast queue.
        return std::make_shared<AchievementTracker>(locator.get<PreferencesStore>(), locator.get<AppDatabase>(),
                                                    locator.get<StatsTracker>(), Clock::system(),
                                                    [&locator] { return locator.get<AchievementNotifier>(); });
    });
    // The same tracker under the interface the header reads. Showing a level therefore builds the
    // tracker and the chain behind it, if nothing has done so before.
    locator.registerLazySingleton<PlayerLevelSource>([&locator] { return locator.get<AchievementTracker>(); });
    // Favourites a restore sets are not counted by the "add favourites" challenge
    locator.registerLazySingleton<BackupService>([&locator] {
        // Has to receive the locator's ChallengeService, since that is the one following the
        // favourite lists; another instance would leave the restored favourites being counted.
        return std::make_shared<BackupService>(locator.get<AppDatabase>(), locator.get<PreferencesStore>(),
                                               Clock::system(), locator.get<ChallengeService>());
    });

    // One client for the friends, sync, update and leaderboard services. It takes the
    // SecureStorage that the profile code uses too.
    locator.registerLazySingleton<ApiClient>(
        [&locator] { return std::make_shared<ApiClient>(locator.get<SecureStorage>()); });
    // Step 11 of start-up.
    bindBackendServices(
        hooks, [&locator] { return locator.get<ApiClient>(); }, [&locator] { return locator.get<SyncService>(); },
        [&locator] { return locator.get<UpdateService>(); });

    locator.registerLazySingleton<FriendRepository>([&locator] {
        // Joins the stored friends with the backend's through the shared ApiClient, so a first get
        // also builds the database and the secure storage.
        return std::make_shared<FriendRepositoryImpl>(locator.get<FriendLocalDatasource>(), locator.get<ApiClient>());
    });
    // Beside 49: the external players hand out resolved addresses
    locator.registerLazySingleton<ExternalPlayers>([&locator] {
        // Here the resolver is fetched when the players are built and kept inside the lambda, so
        // resolving an address needs no further lookup. StreamResolver's row comes next, which is
        // fine because this builder runs later.
        return std::make_shared<ExternalPlayers>([resolver = locator.get<StreamResolver>()](
                                                     QString address) { return resolver->resolve(std::move(address)); },
                                                 ProcessRunner::system(), UrlOpener::system());
    });

    locator.registerLazySingleton<StreamResolver>([&locator] {
        // Sits between the active profile and the provider service. The cast session, zapping and
        // the external players all depend on it, so the builders of its two collaborators must not
        // ask for any of those, or a first get would go round in a circle.
        return std::make_shared<StreamResolver>(locator.get<ActiveProfileProvider>(), locator.get<ProviderService>());
    });

    locator.registerLazySingleton<ProfileRepository>([&locator] {
        // Combines the stored profiles with the remote check of a provider's answer; the four
        // profile use cases below share this one instance.
        return std::make_shared<ProfileRepositoryImpl>(locator.get<ProfileLocalDatasource>(),
                                                       locator.get<ProfileRemoteDatasource>());
    });

    locator.registerLazySingleton<EpgRemoteDatasource>([&locator] {
        return std::make_shared<EpgRemoteDatasource>(locator.get<HttpClient>(), locator.get<ActiveProfileProvider>());
    });

    // Its periodic upload runs from sign-in or start-up until the session ends.
    locator.registerLazySingleton<SyncService>([&locator] {
        // The start-up binding above refers to this service through a lookup, which is why it can
        // be registered after that call.
        return std::make_shared<SyncService>(locator.get<ApiClient>(), locator.get<PreferencesStore>(),
                                             locator.get<AppDatabase>(), Clock::system());
    });

    // The home screen asks it once per load, with that load's excluded and preferred categories
    locator.registerLazySingleton<RecommendationEngine>([&locator] {
        // Asks for the StatsTracker, so the first recommendation of a run also brings the
        // challenge and season services into being.
        return std::make_shared<RecommendationEngine>(locator.get<AppDatabase>(), locator.get<StatsTracker>());
    });

    locator.registerLazySingleton<LiveRemoteDatasource>([&locator] {
        // The live, series and film datasources take the same three collaborators: the shared
        // client, the active profile and the provider service. A change in how provider requests
        // are made belongs in those, not in one of the three rows.
        return std::make_shared<LiveRemoteDatasource>(locator.get<HttpClient>(), locator.get<ActiveProfileProvider>(),
                                                      locator.get<ProviderService>());
    });
    locator.registerLazySingleton<SeriesRemoteDatasource>([&locator] {
        return std::make_shared<SeriesRemoteDatasource>(locator.get<HttpClient>(), locator.get<ActiveProfileProvider>(),
                                                        locator.get<ProviderService>());
    });
    locator.registerLazySingleton<VodRemoteDatasource>([&locator] {
        return std::make_shared<VodRemoteDatasource>(locator.get<HttpClient>(), locator.get<ActiveProfileProvider>(),
                                                     locator.get<ProviderService>());
    });

    // Answers kept for the run
    locator.registerLazySingleton<TmdbRepository>(
        [&locator] { return std::make_shared<TmdbRepository>(locator.get<TmdbDatasource>()); });

    locator.registerLazySingleton<UpdateService>([&locator] {
        return std::make_shared<UpdateService>(locator.get<ApiClient>(), locator.get<PreferencesStore>(),
                                               Clock::system());
    });

    locator.registerLazySingleton<EpgRepository>([&locator] {
        // The guide's remote and stored sides meet here. The remote one goes straight to the HTTP
        // client and the active profile, without the ProviderService that the catalogue
        // datasources use.
        return std::make_shared<EpgRepositoryImpl>(locator.get<EpgRemoteDatasource>(),
                                                   locator.get<EpgLocalDatasource>());
    });

    // Reads the same StatsTracker that the achievement tracker works with, so the class shown and
    // the achievements rest on one set of figures.
    locator.registerLazySingleton<RpgClassCalculator>(
        [&locator] { return std::make_shared<RpgClassCalculator>(locator.get<StatsTracker>()); });

    // This and the use cases below are thin rows: each is handed one repository and gets its data
    // through it. Whatever must be shared between screens therefore belongs in the repository.
    locator.registerLazySingleton<AddProfileUseCase>(
        [&locator] { return std::make_shared<AddProfileUseCase>(locator.get<ProfileRepository>()); });
    locator.registerLazySingleton<DeleteProfileUseCase>(
        [&locator] { return std::make_shared<DeleteProfileUseCase>(locator.get<ProfileRepository>()); });
    locator.registerLazySingleton<GetProfilesUseCase>(
        [&locator] { return std::make_shared<GetProfilesUseCase>(locator.get<ProfileRepository>()); });
    locator.registerLazySingleton<ValidateProfileUseCase>(
        [&locator] { return std::make_shared<ValidateProfileUseCase>(locator.get<ProfileRepository>()); });

    locator.registerLazySingleton<VodRepository>([&locator] {
        // The catalogue bench builds this repository by hand with the same four arguments in the
        // same order, so a change to the constructor has to be made there too.
        return std::make_shared<VodRepositoryImpl>(locator.get<VodRemoteDatasource>(),
                                                   locator.get<VodLocalDatasource>(), locator.get<AppDatabase>(),
                                                   locator.get<PreferencesStore>());
    });

    locator.registerLazySingleton<LeaderboardService>([&locator] {
        auto service = std::make_shared<LeaderboardService>(locator.get<AppDatabase>(), locator.get<PreferencesStore>(),
                                                            locator.get<ApiClient>(), Clock::system());
        // The identity and the viewers are set after construction but before the service is
        // returned, so nobody can get it from the locator without them. The first get also builds
        // the profile manager and the viewer repository through ViewerIdentity.
        service->setIdentity(locator.get<ViewerIdentity>());
        service->setViewers(locator.get<SubProfileService>());
        return service;
    });

    locator.registerLazySingleton<GetEpgForChannelUseCase>(
        [&locator] { return std::make_shared<GetEpgForChannelUseCase>(locator.get<EpgRepository>()); });

    locator.registerLazySingleton<LiveRepository>([&locator] {
        // Unlike the film and series repositories, this one also takes the ActiveProfileProvider,
        // as its third argument, before the database.
        return std::make_shared<LiveRepositoryImpl>(
            locator.get<LiveRemoteDatasource>(), locator.get<LiveLocalDatasource>(),
            locator.get<ActiveProfileProvider>(), locator.get<AppDatabase>(), locator.get<PreferencesStore>());
    });
    locator.registerLazySingleton<SeriesRepository>([&locator] {
        // Takes its collaborators in the same order as the film repository: remote, local,
        // database, preferences.
        return std::make_shared<SeriesRepositoryImpl>(locator.get<SeriesRemoteDatasource>(),
                                                      locator.get<SeriesLocalDatasource>(), locator.get<AppDatabase>(),
                                                      locator.get<PreferencesStore>());
    });

    // The three film use cases share one VodRepository; whichever is requested first builds it,
    // along with its datasources.
    locator.registerLazySingleton<GetVodCategoriesUseCase>(
        [&locator] { return std::make_shared<GetVodCategoriesUseCase>(locator.get<VodRepository>()); });
    locator.registerLazySingleton<GetVodDetailUseCase>(
        [&locator] { return std::make_shared<GetVodDetailUseCase>(locator.get<VodRepository>()); });
    locator.registerLazySingleton<GetVodItemsUseCase>(
        [&locator] { return std::make_shared<GetVodItemsUseCase>(locator.get<VodRepository>()); });

    locator.registerLazySingleton<GetSeriesCategoriesUseCase>(
        [&locator] { return std::make_shared<GetSeriesCategoriesUseCase>(locator.get<SeriesRepository>()); });
    locator.registerLazySingleton<GetSeriesDetailUseCase>(
        [&locator] { return std::make_shared<GetSeriesDetailUseCase>(locator.get<SeriesRepository>()); });
    locator.registerLazySingleton<GetSeriesUseCase>(
        [&locator] { return std::make_shared<GetSeriesUseCase>(locator.get<SeriesRepository>()); });

    locator.registerLazySingleton<GetLiveCategoriesUseCase>(
        [&locator] { return std::make_shared<GetLiveCategoriesUseCase>(locator.get<LiveRepository>()); });
    locator.registerLazySingleton<GetLiveChannelsUseCase>(
        [&locator] { return std::make_shared<GetLiveChannelsUseCase>(locator.get<LiveRepository>()); });
    locator.registerLazySingleton<SearchChannelsUseCase>(
        [&locator] { return std::make_shared<SearchChannelsUseCase>(locator.get<LiveRepository>()); });
    // Changes favourites through the same LiveRepository that lists and searches the channels, so
    // reading and writing go through one object.
    locator.registerLazySingleton<ToggleFavoriteUseCase>(
        [&locator] { return std::make_shared<ToggleFavoriteUseCase>(locator.get<LiveRepository>()); });

    // What the screens read and write of the stored catalogue and history. Those that keep the demo answer are made
    // per screen, so each new screen looks the active profile up again.
    locator.registerFactory<HistoryRepository>([&locator] {
        // A factory: each get returns a new repository, and two calls from one screen give two
        // objects. A screen that needs a steady answer must keep the one it got. The database and
        // preferences underneath are still the shared ones.
        return std::make_shared<HistoryRepositoryImpl>(locator.get<AppDatabase>(), locator.get<PreferencesStore>());
    });
    locator.registerFactory<PlaybackRepository>([&locator] {
        return std::make_shared<PlaybackRepositoryImpl>(locator.get<AppDatabase>(), locator.get<PreferencesStore>());
    });
    locator.registerFactory<FavoritesRepository>([&locator] {
        return std::make_shared<FavoritesRepositoryImpl>(locator.get<AppDatabase>(), locator.get<PreferencesStore>());
    });
    // Takes nothing but the database, and unlike the three rows above it is one object for the
    // whole run, so state added to it would carry over from one home screen to the next.
    locator.registerLazySingleton<HomeRepository>(
        [&locator] { return std::make_shared<HomeRepositoryImpl>(locator.get<AppDatabase>()); });
    locator.registerLazySingleton<RatedContentRepository>([&locator] {
        return std::make_shared<RatedContentRepositoryImpl>(locator.get<AppDatabase>(),
                                                            locator.get<PreferencesStore>());
    });
    locator.registerLazySingleton<FavoriteCountRepository>([&locator] {
        // Takes the ParentalControl besides the stores. It must be the locator's instance, since
        // the start-up hook loads the records of that one only.
        return std::make_shared<FavoriteCountRepositoryImpl>(
            locator.get<AppDatabase>(), locator.get<PreferencesStore>(), locator.get<ParentalControl>());
    });
    locator.registerLazySingleton<FamilyActivityRepository>(
        [&locator] { return std::make_shared<FamilyActivityRepositoryImpl>(locator.get<AppDatabase>()); });
}
