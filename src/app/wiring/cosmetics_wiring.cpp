/*
 * Passes the cosmetics page its profile manager and owned-cosmetics service, either of which may
 * be empty when its row is absent.
 */
#include "app/wiring/wiring_support.h"
#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/profile_manager.h"
#include "features/cosmetics/presentation/cosmetics_page.h"

template <>
CosmeticsPage::Dependencies wiredDependencies<CosmeticsPage>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<ProfileManager>(locator), wiredIfRegistered<OwnedCosmeticsService>(locator)};
}
