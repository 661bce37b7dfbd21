/*
 * Supplies the demo page with the catalogue, if registered, and the image host of the current
 * deployment configuration.
 */
#include "app/wiring/wiring_support.h"
#include "core/demo/demo_catalog.h"
#include "features/demo/presentation/demo_page.h"
#include "platform/deployment_config.h"

template <>
DemoPage::Dependencies wiredDependencies<DemoPage>() {
    return {wiredIfRegistered<DemoCatalog>(serviceLocator()), DeploymentConfig::current().tmdbImageHost};
}
