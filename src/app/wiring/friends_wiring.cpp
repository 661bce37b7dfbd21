/*
 * Supplies the add-friend page, the friends screen and the leaderboard tab. The first two depend
 * on one main source: without it they get default Dependencies, and with it the viewer service may
 * still be empty.
 */
#include "app/wiring/wiring_support.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/friends/data/leaderboard_service.h"
#include "features/friends/domain/friend_repository.h"
#include "features/friends/presentation/add_friend_page.h"
#include "features/friends/presentation/friends_bloc.h"
#include "features/friends/presentation/friends_screen_controller.h"
#include "features/friends/presentation/leaderboard_tab_controller.h"

// The viewer service is only asked for beside a friends source: without one the screen stays as it is.
template <>
AddFriendPage::Dependencies wiredDependencies<AddFriendPage>() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<FriendRepository>()) return {};
    return {locator.get<FriendRepository>(), wiredIfRegistered<SubProfileService>(locator)};
}

template <>
FriendsScreenController::Dependencies wiredDependencies<FriendsScreenController>() {
    auto& locator = serviceLocator();
    // The test is for the controller's own row, not for FriendRepository as above.
    if (!locator.isRegistered<FriendsBloc>()) return {};
    return {locator.get<FriendsBloc>(), wiredIfRegistered<SubProfileService>(locator)};
}

template <>
LeaderboardTabController::Dependencies wiredDependencies<LeaderboardTabController>() {
    // With a single optional service no early return is needed: a missing one simply arrives as an
    // empty pointer.
    return {wiredIfRegistered<LeaderboardService>(serviceLocator())};
}
