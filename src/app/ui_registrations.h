#pragma once

class ServiceLocator;

// Rows of the container whose types live in the interface library (screen controllers): called by the
// start-up right after configureDependencies. Rows 40 (SubProfileBloc, a factory) and 76 (AuthBloc).
void registerUiControllers(ServiceLocator& locator);
