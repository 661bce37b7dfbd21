/*
 * Wires the settings pages, and builds the sign-out action that is also offered to other code
 * through the header. Services come from the locator at two moments: some are fetched while a page
 * is wired and then held, others are looked up inside callbacks, so those follow what is
 * registered at the time of the call. The child check and the category loaders are shared by
 * several of the functions below.
 */
#include "app/wiring/settings_wiring.h"

#include "app/wiring/wiring_support.h"
#include "core/backup/backup_service.h"
#include "core/gamification/achievement_tracker.h"
#include "core/network/doh_resolver.h"
#include "core/network/api_client.h"
#include "core/parental/parental_control.h"
#include "core/player/player_manager.h"
#include "core/router/auth_state_source.h"
#include "core/security/secure_storage.h"
#include "core/services/stealth_service.h"
#include "core/services/visual_filter_service.h"
#include "core/services/vpn_detector.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/sync/sync_service.h"
#include "core/theme/theme_manager.h"
#include "features/auth/domain/auth_session.h"
#include "features/epg/domain/epg_repository.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/settings/presentation/account_page.h"
#include "features/settings/presentation/category_picker_model.h"
#include "features/settings/presentation/device_auto_filter_switch.h"
#include "features/settings/presentation/display_settings.h"
#include "features/settings/presentation/hidden_category_manager.h"
#include "features/settings/presentation/network_diagnostic_page.h"
#include "features/settings/presentation/parental_control_settings.h"
#include "features/settings/presentation/player_settings.h"
#include "features/settings/presentation/region_picker.h"
#include "features/settings/presentation/settings_page.h"
#include "features/settings/presentation/switch_settings.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/network_environment.h"
#include "platform/preferences_store.h"

namespace {

// Whether the active sub-profile is a child's (false without one).
bool childActive() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<SubProfileService>()) return false;
    // Both parts must hold: no active sub-profile gives false, and so does an active one that is
    // not marked as a child's.
    const auto& active = locator.get<SubProfileService>()->activeSubProfile();
    return active && active->isChild;
}

// The use case comes in as a parameter so it lives in the coroutine's frame for the whole load.
template <class UseCase>
QCoro::Task<QList<Category>> loadWith(std::shared_ptr<UseCase> useCase) {
    co_return co_await useCase->call();
}

// Looked up at each load: the use cases follow the active profile.
template <class UseCase>
CategorySources::Load loaderOf() {
    // The lambda is not a coroutine itself. It fetches the use case and passes it to loadWith,
    // whose frame then owns it, so a load in progress does not depend on the lambda still
    // existing.
    return [] { return loadWith(serviceLocator().get<UseCase>()); };
}

CategorySources categorySources() {
    // The loaders are matched by position: live first, then films, then series. They share one
    // type, so a swap would still compile and show the wrong categories.
    return {loaderOf<GetLiveCategoriesUseCase>(), loaderOf<GetVodCategoriesUseCase>(),
            loaderOf<GetSeriesCategoriesUseCase>()};
}

} // namespace

SignOutAction wiredSignOut(QPointer<QObject> context) {
    SignOutAction action;
    // Fetched without a registration check, unlike the session and the parental control below:
    // callers need a PreferencesStore in the locator first.
    action.preferences = serviceLocator().get<PreferencesStore>();
    // The session is looked up when the sign-out is sent, not when the action is built. With no
    // AuthSession registered at that moment the call does nothing.
    action.sendLoggedOut = [] {
        auto& locator = serviceLocator();
        if (locator.isRegistered<AuthSession>()) locator.get<AuthSession>()->signOut();
    };
    action.parental = wiredIfRegistered<ParentalControl>(serviceLocator());
    // This is a snapshot: the action keeps the answer from the time it was built, so an action
    // held across a change of viewer would carry the old one.
    action.childActive = childActive();
    // The prompt takes action.parental, so that field must be set before this line. The context is
    // moved away here and must not be read afterwards.
    action.prompt = ParentalGate::dialogPrompt(std::move(context), action.parental);
    return action;
}

template <>
DeviceAutoFilterSwitch::Dependencies wiredDependencies<DeviceAutoFilterSwitch>() {
    return {serviceLocator().get<PreferencesStore>()};
}

template <>
DisplaySettings::Dependencies wiredDependencies<DisplaySettings>() {
    auto& locator = serviceLocator();
    // The preferences are required, while the visual filter may be missing.
    return {locator.get<PreferencesStore>(), wiredIfRegistered<VisualFilterService>(locator)};
}

template <>
HiddenCategoryManager::Dependencies wiredDependencies<HiddenCategoryManager>() {
    return {serviceLocator().get<PreferencesStore>()};
}

template <>
PlayerSettings::Dependencies wiredDependencies<PlayerSettings>() {
    return {serviceLocator().get<PreferencesStore>()};
}

template <>
RegionPicker::Dependencies wiredDependencies<RegionPicker>() {
    return {serviceLocator().get<PreferencesStore>()};
}

template <>
SwitchSettings::Dependencies wiredDependencies<SwitchSettings>() {
    auto& locator = serviceLocator();
    SwitchSettings::Dependencies dependencies;
    dependencies.preferences = locator.get<PreferencesStore>();
    dependencies.doh = wiredIfRegistered<DohResolver>(locator);
    dependencies.stealth = wiredIfRegistered<StealthService>(locator);
    // Registration is tested once, at wiring, and decides whether the two audio callbacks exist.
    // The PlayerManager itself is looked up again at each call, so the callbacks hold no reference
    // to it.
    if (locator.isRegistered<PlayerManager>()) {
        dependencies.setNormalization = [](bool on) { serviceLocator().get<PlayerManager>()->setNormalization(on); };
        dependencies.setNightAudio = [](bool on) { serviceLocator().get<PlayerManager>()->setNightAudioMode(on); };
    }
    return dependencies;
}

template <>
SettingsPage::Dependencies wiredDependencies<SettingsPage>() {
    auto& locator = serviceLocator();
    SettingsPage::Dependencies dependencies;
    dependencies.auth = wiredIfRegistered<AuthStateSource>(locator);
    dependencies.backups = wiredIfRegistered<BackupService>(locator);
    // The pause after a sign-out runs on the system clock, whatever clock the container holds.
    dependencies.clock = Clock::system();
    // The two actions come as a pair: with a VodRepository but no EpgRepository, both
    // resetProgress and clearGuide stay empty. Each lambda owns the repository it captures.
    if (locator.isRegistered<VodRepository>() && locator.isRegistered<EpgRepository>()) {
        dependencies.resetProgress = [movies = locator.get<VodRepository>()] { return movies->clearLastPositions(); };
        dependencies.clearGuide = [guide = locator.get<EpgRepository>()] { return guide->deleteOldPrograms(); };
    }
    // The function is passed, not its result, so the page can ask again after the active
    // sub-profile has changed.
    dependencies.childActive = &childActive;
    dependencies.parental = wiredIfRegistered<ParentalControl>(locator);
    // A new action is built at each call, which makes its child check current. The null context is
    // enough because the prompt made over it is replaced at once by the one the page passes in.
    dependencies.signOut = [](ParentalGate::Prompt prompt) {
        auto action = wiredSignOut(nullptr);
        action.prompt = std::move(prompt);
        return action;
    };
    // The tracker is looked up per event, so the report goes to the one available at that time.
    dependencies.achievement = [](const QString& id) {
        reportAchievementEvent(achievementTrackerOf(serviceLocator()), id);
    };
    dependencies.theme = wiredIfRegistered<ThemeManager>(locator);
    return dependencies;
}

template <>
AccountPage::Dependencies wiredDependencies<AccountPage>() {
    auto& locator = serviceLocator();
    // All or nothing: with an ApiClient and a SyncService but no SecureStorage, the page still
    // gets an empty set.
    if (!locator.isRegistered<ApiClient>() || !locator.isRegistered<SyncService>() ||
        !locator.isRegistered<SecureStorage>())
        return {};
    return {locator.get<ApiClient>(), locator.get<SyncService>(), locator.get<SecureStorage>()};
}

template <>
NetworkDiagnosticPage::Dependencies wiredDependencies<NetworkDiagnosticPage>() {
    auto& locator = serviceLocator();
    NetworkDiagnosticPage::Dependencies dependencies;
    dependencies.network = NetworkEnvironment::system(nullptr);
    dependencies.vpnActive = [] { return VpnDetector::isVpnActive(); };
    // Without a registered session signedInProfile stays empty, which differs from a callback that
    // runs and finds no profile.
    if (locator.isRegistered<AuthSession>()) {
        // The weak reference keeps the page's callback from prolonging the session's life.
        std::weak_ptr<AuthSession> session = locator.get<AuthSession>();
        dependencies.signedInProfile = [session]() -> std::optional<Profile> {
            // The lock holds the session for the length of the call. Once the session is gone the
            // answer is no profile.
            const auto auth = session.lock();
            return auth ? auth->signedInProfile() : std::nullopt;
        };
    }
    dependencies.lookupHost = DeploymentConfig::current().diagnosticLookupHost;
    return dependencies;
}

template <>
CategoryPickerModel::Dependencies wiredDependencies<CategoryPickerModel>() {
    // The picker gets the same three loaders as the parental settings below, and looks up no
    // parental control.
    return {categorySources()};
}

template <>
ParentalControlSettings::Dependencies wiredDependencies<ParentalControlSettings>() {
    return {categorySources(), wiredIfRegistered<ParentalControl>(serviceLocator())};
}
