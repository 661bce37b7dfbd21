#pragma once

// The program's one version number: what the update check sends and the about screens show.
// It comes from the project version in CMake.
inline constexpr const char* kAppVersion = KRV_APP_VERSION;

// The build's number, shown beside the version; set by the build (KRV_BUILD_NUMBER in CMake).
inline constexpr const char* kAppBuildNumber = KRV_BUILD_NUMBER;
