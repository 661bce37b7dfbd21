#pragma once

#include <QString>
#include <QStringList>

class PreferencesStore;

// The settings screens the user has opened, kept across runs under "achievements_settings_screens"
// for the explorer achievement.
namespace SettingsVisits {

inline constexpr const char* kKey = "achievements_settings_screens";

// The route paths that count as settings screens.
const QStringList& screens();
// Notes a visit of `path`; true when this visit completed the set.
bool record(PreferencesStore& preferences, const QString& path);

} // namespace SettingsVisits
