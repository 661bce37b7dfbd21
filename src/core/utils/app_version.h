#pragma once

// The program's one version number: what the update check sends and the about screens show.
// It comes from the project version in CMake.
inline constexpr const char* kAppVersion = KRV_APP_VERSION;
