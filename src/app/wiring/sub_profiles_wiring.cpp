/*
 * Wires the genre picker, the family dashboard, the sub-profile editor and the sub-profile picker.
 * The editor and the picker both prefer the registered SubProfileBloc, and otherwise build one
 * from the repository and the viewer service. A bloc built that way belongs to the screen it was
 * made for, so the two screens then do not share one.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/parental_control.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/domain/family_activity_repository.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "features/sub_profiles/presentation/genre_picker_controller.h"
#include "features/sub_profiles/presentation/sub_profile_bloc.h"
#include "features/sub_profiles/presentation/sub_profile_dashboard_controller.h"
#include "features/sub_profiles/presentation/sub_profile_editor_controller.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"

namespace {

// The registered sub-profile controller, or a new one over the repository given and the registered viewer
// service; null without either.
std::shared_ptr<SubProfileBloc> editorBloc(ServiceLocator& locator,
                                           const std::shared_ptr<SubProfileRepository>& repository) {
    // The registered bloc comes first, even when the repository passed in is null.
    if (locator.isRegistered<SubProfileBloc>()) return locator.get<SubProfileBloc>();
    // The parental control is optional here: without it the bloc is still made, with whatever the
    // lookup gives for a missing service.
    if (repository && locator.isRegistered<SubProfileService>())
        return std::make_shared<SubProfileBloc>(repository, locator.get<SubProfileService>(),
                                                wiredIfRegistered<ParentalControl>(locator));
    return nullptr;
}

} // namespace

template <>
GenrePickerController::Dependencies wiredDependencies<GenrePickerController>() {
    return {achievementTrackerOf(serviceLocator())};
}

template <>
SubProfileDashboardController::Dependencies wiredDependencies<SubProfileDashboardController>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<FamilyActivityRepository>(locator), wiredIfRegistered<SubProfileService>(locator),
            achievementTrackerOf(locator)};
}

// The sub-profile controller owns the child-lock rule; a controller of the editor's own serves for the check.
template <>
SubProfileEditorController::Dependencies wiredDependencies<SubProfileEditorController>() {
    auto& locator = serviceLocator();
    SubProfileEditorController::Dependencies dependencies;
    // Must be set before editorBloc is called below, which builds on this same repository.
    dependencies.repository = wiredIfRegistered<SubProfileRepository>(locator);
    dependencies.achievements = achievementTrackerOf(locator);
    // The lambda holds the bloc, which for one made here is what keeps it alive. With no bloc,
    // saveGuard stays empty, so the editor has to test it before calling.
    if (auto bloc = editorBloc(locator, dependencies.repository))
        dependencies.saveGuard = [bloc](SubProfile edited) { return bloc->maySave(std::move(edited)); };
    return dependencies;
}

template <>
SubProfilePickerController::Dependencies wiredDependencies<SubProfilePickerController>() {
    auto& locator = serviceLocator();
    // Same order of choice as in editorBloc, but here the picker receives the bloc itself and not
    // just a check made through it.
    if (locator.isRegistered<SubProfileBloc>()) return {locator.get<SubProfileBloc>()};
    // Both services are needed: with a repository but no SubProfileService the set comes back
    // empty.
    if (locator.isRegistered<SubProfileRepository>() && locator.isRegistered<SubProfileService>())
        return {std::make_shared<SubProfileBloc>(locator.get<SubProfileRepository>(), locator.get<SubProfileService>(),
                                                 wiredIfRegistered<ParentalControl>(locator))};
    return {};
}
