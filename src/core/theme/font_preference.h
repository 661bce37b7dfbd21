#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class PreferencesStore;

// The interface font choices, stored by name under "app_font_preference".
enum class FontPreference { inter, nunito, roboto, poppins, jetbrainsMono };

namespace FontPreferences {

inline constexpr const char* kKey = "app_font_preference";

QString name(FontPreference value);
QString familyName(FontPreference value);
// First value whose name equals `name`, else inter.
FontPreference fromName(const QString& name);
FontPreference load(const PreferencesStore& store);
// Throws PreferenceWriteError when the store cannot write.
QCoro::Task<> save(PreferencesStore& store, FontPreference value);

} // namespace FontPreferences
