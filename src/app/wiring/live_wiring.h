#pragma once

#include <memory>

class LiveBloc;
class ServiceLocator;

// A new live controller over the container's use cases and services (the container's factory row).
std::shared_ptr<LiveBloc> buildLiveBloc(ServiceLocator& locator);
