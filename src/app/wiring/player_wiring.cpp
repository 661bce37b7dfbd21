/*
 * Connects the player screen, the multi-screen view, casting, external players and the track and
 * subtitle sheets to the container. Most services reach the controllers as closures that own a
 * shared pointer, so a controller sees only the calls it needs and the service lives as long as
 * the closure. PlayerManager is the exception: it travels as a raw pointer and stays owned by the
 * container. Making the player screen's dependencies builds it, and only from then on does
 * builtPlayer, used by the sheets, return it.
 */
#include "app/wiring/wiring_support.h"
#include "core/cast/cast_service.h"
#include "core/catalogue/category.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/parental_control.h"
#include "core/player/external_players.h"
#include "core/player/mpv_player.h"
#include "core/player/player_engine_factory.h"
#include "core/player/player_manager.h"
#include "core/services/pip_service.h"
#include "core/services/sleep_timer_service.h"
#include "core/services/stream_resolver.h"
#include "core/state/playback_state.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/live_repository.h"
#include "features/player/domain/playback_repository.h"
#include "features/player/presentation/cast_controller.h"
#include "features/player/presentation/external_player_launcher.h"
#include "features/player/presentation/multi_screen_controller.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/player/presentation/player_screen_controller.h"
#include "features/player/presentation/player_services.h"
#include "features/player/presentation/subtitle_style_model.h"
#include "features/player/presentation/track_selector_model.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "platform/clock.h"
#include "platform/display_awake.h"
#include "platform/preferences_store.h"

namespace {

// Free coroutines: each gets what it uses as parameters, so none outlives a closure it reads.
QCoro::Task<std::optional<QString>> storedCategoryIdOf(std::shared_ptr<AppDatabase> database, PlayerArgs args) {
    // A channel id wins over a film id when both are set, and its answer is final even if it is
    // empty.
    if (args.channelId) co_return co_await database->live().getChannelCategoryId(*args.channelId);
    if (args.vodId) {
        const auto row = co_await database->catalogue().getVodItemById(*args.vodId);
        // A missing row and a row with an empty category id both end as nullopt, so callers never
        // get an empty id for a film.
        if (row && !row->categoryId.isEmpty()) co_return row->categoryId;
    }
    co_return std::nullopt;
}

template <typename UseCase>
QCoro::Task<std::optional<QString>> nameIn(std::shared_ptr<UseCase> useCase, QString categoryId) {
    // An absent use case counts as a list without the category, which lets categoryNameOf pass in
    // all three unchecked.
    if (!useCase) co_return std::nullopt;
    try {
        const QList<Category> categories = co_await useCase->call();
        for (const Category& category : categories)
            if (category.id == categoryId) co_return category.name;
    } catch (...) {
        // A failing list is passed over: the name stays unknown.
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> categoryNameOf(std::shared_ptr<GetVodCategoriesUseCase> vod,
                                                   std::shared_ptr<GetSeriesCategoriesUseCase> series,
                                                   std::shared_ptr<GetLiveCategoriesUseCase> live, QString categoryId) {
    // The lists are asked in turn and the first match ends the search. An id found only among the
    // series costs two list calls and leaves the live list unasked; an id present in both films
    // and series gets the film name.
    if (auto name = co_await nameIn(vod, categoryId)) co_return name;
    if (auto name = co_await nameIn(series, categoryId)) co_return name;
    co_return co_await nameIn(live, categoryId);
}

// A service that is not registered, or fails to build, is left out.
template <typename T>
std::shared_ptr<T> optionalService(ServiceLocator& locator) {
    // Gives null in both cases without a log line, so the caller cannot tell a missing service
    // from a failing one.
    if (!locator.isRegistered<T>()) return nullptr;
    try {
        return locator.get<T>();
    } catch (...) { return nullptr; }
}

// The shared player once something has made it; a sheet never makes it itself.
PlayerManager* builtPlayer() {
    auto& locator = serviceLocator();
    // The isBuilt test has to come first, since get would make the player. The raw pointer is not
    // owned by the caller.
    return locator.isBuilt<PlayerManager>() ? locator.get<PlayerManager>().get() : nullptr;
}

} // namespace

template <>
PlayerScreenController::Dependencies wiredDependencies<PlayerScreenController>() {
    auto& locator = serviceLocator();
    PlayerScreenController::Dependencies d;
    // Unlike the optional services below, the player and the preferences are fetched with a plain
    // get, so this screen needs both rows. The controller keeps only a raw pointer, so the
    // container must keep the player alive while the screen uses it.
    d.player = locator.get<PlayerManager>().get();
    d.preferences = locator.get<PreferencesStore>();
    d.clock = wiredClock(locator);
    // Reuses the preferences and clock set just above, so those two assignments must stay before
    // this one.
    d.recorder = std::make_shared<ServicePlaybackRecorder>(optionalService<PlaybackRepository>(locator),
                                                           optionalService<StatsTracker>(locator),
                                                           achievementTrackerOf(locator), d.preferences, d.clock);
    // Without a resolver the callback stays empty, so the controller has to test it before
    // calling.
    if (auto resolver = optionalService<StreamResolver>(locator))
        d.resolve = [resolver](QString address) { return resolver->resolve(std::move(address)); };
    // The closure passes its database pointer on as a parameter, so a lookup under way keeps the
    // database alive even if the controller and this closure are gone.
    if (auto database = optionalService<AppDatabase>(locator))
        d.storedCategoryId = [database](PlayerArgs args) { return storedCategoryIdOf(database, std::move(args)); };
    d.parental = wiredIfRegistered<ParentalControl>(locator);
    if (d.parental) {
        // The lock is read at each call, so unlocking takes effect without new wiring: with two
        // locked categories the answer is both ids while locked and an empty list once unlocked.
        d.lockedCategories = [parental = d.parental] {
            return parental->isLocked() ? parental->lockedCategoryIds() : QStringList();
        };
    }
    // The three use cases are fetched once, here, and any of them may be null. The callback itself
    // is always set and answers nullopt when no list knows the id.
    d.categoryName = [vod = optionalService<GetVodCategoriesUseCase>(locator),
                      series = optionalService<GetSeriesCategoriesUseCase>(locator),
                      live = optionalService<GetLiveCategoriesUseCase>(locator)](QString id) {
        return categoryNameOf(vod, series, live, std::move(id));
    };
    if (auto profiles = optionalService<SubProfileService>(locator))
        d.activeSubProfileId = [profiles] { return profiles->activeSubProfileId(); };
    // Without one, never in picture in picture and nothing to switch.
    auto pip = wiredIfRegistered<PipService>(locator);
    // The three callbacks are set in either case and test the service inside, so the controller
    // can call them without checking.
    d.isInPip = [pip] { return pip && pip->isInPip(); };
    d.togglePip = [pip] {
        if (pip) pip->togglePip();
    };
    d.exitPip = [pip] {
        if (pip) pip->exitPip();
    };
    d.displayAwake = DisplayAwake::create();
    d.playback = wiredIfRegistered<PlaybackState>(locator);
    return d;
}

template <>
MultiScreenController::Dependencies wiredDependencies<MultiScreenController>() {
    MultiScreenController::Dependencies d;
    auto& locator = serviceLocator();
    // A registered factory decides which engine is made; otherwise each call makes a new MpvPlayer
    // from the given config. The result is a unique_ptr, so whoever asks owns the engine.
    if (locator.isRegistered<PlayerEngineFactory>()) d.engines = locator.get<PlayerEngineFactory>()->make;
    else
        d.engines = [](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
            return std::make_unique<MpvPlayer>(config);
        };
    if (auto resolver = wiredIfRegistered<StreamResolver>(locator))
        d.resolve = [resolver](QString address) { return resolver->resolve(std::move(address)); };
    if (auto repository = wiredIfRegistered<LiveRepository>(locator)) {
        // The id is moved into the repository call; without a repository the callback stays empty.
        d.categoryOf = [repository](QString channelId) {
            return repository->getChannelCategoryId(std::move(channelId));
        };
    }
    if (auto parental = wiredIfRegistered<ParentalControl>(locator)) {
        // The lock state and the list are separate questions here: lockedCategoryIds answers even
        // while unlocked, so its reader must ask isLocked as well, whereas the player screen gets
        // both in one callback.
        d.parental.isLocked = [parental] { return parental->isLocked(); };
        d.parental.lockedCategoryIds = [parental] { return parental->lockedCategoryIds(); };
        // The move must come last: the two closures above copy the pointer, and after the move
        // they would copy an empty one.
        d.parentalControl = std::move(parental);
    }
    // The preferences may be null here, unlike in the player screen's recorder, because this view
    // does not require the store.
    d.recorder = std::make_shared<ServicePlaybackRecorder>(
        optionalService<PlaybackRepository>(locator), optionalService<StatsTracker>(locator),
        achievementTrackerOf(locator), optionalService<PreferencesStore>(locator), wiredClock(locator));
    return d;
}

template <>
CastController::Dependencies wiredDependencies<CastController>() {
    return {wiredIfRegistered<CastService>(serviceLocator())};
}

template <>
ExternalPlayerLauncher::Dependencies wiredDependencies<ExternalPlayerLauncher>() {
    return {wiredIfRegistered<ExternalPlayers>(serviceLocator())};
}

template <>
PlayerServices::Dependencies wiredDependencies<PlayerServices>() {
    return {wiredIfRegistered<SleepTimerService>(serviceLocator())};
}

template <>
SubtitleStyleModel::Dependencies wiredDependencies<SubtitleStyleModel>() {
    // The function itself is passed, not its result, so a model made before the player still finds
    // it once it exists.
    return {wiredIfRegistered<PreferencesStore>(serviceLocator()), &builtPlayer};
}

template <>
TrackSelectorModel::Dependencies wiredDependencies<TrackSelectorModel>() {
    // The player is this model's only dependency, and it may be null whenever it is asked for.
    return {&builtPlayer};
}
