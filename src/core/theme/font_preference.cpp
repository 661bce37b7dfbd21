/*
 * Maps font choices to their stored names and family names through one table, and loads or saves
 * the choice in the preferences store. A missing or unknown stored name ends up as inter.
 */
#include "core/theme/font_preference.h"

#include "core/theme/preference_write_error.h"
#include "platform/preferences_store.h"

#include <array>

namespace {
struct Entry {
    FontPreference value;
    const char* name;
    const char* family;
};
// The middle column is what gets stored, so renaming an entry makes choices saved under the old
// name load as inter. The two texts can differ by more than case: "jetbrainsMono" against
// "JetBrains Mono".
constexpr std::array<Entry, 5> kEntries{{
    {FontPreference::inter, "inter", "Inter"},
    {FontPreference::nunito, "nunito", "Nunito"},
    {FontPreference::roboto, "roboto", "Roboto"},
    {FontPreference::poppins, "poppins", "Poppins"},
    {FontPreference::jetbrainsMono, "jetbrainsMono", "JetBrains Mono"},
}};
} // namespace

namespace FontPreferences {

QString name(FontPreference value) {
    for (const auto& e : kEntries)
        if (e.value == value) return QString::fromLatin1(e.name);
    return QStringLiteral("inter");
}

QString familyName(FontPreference value) {
    for (const auto& e : kEntries)
        if (e.value == value) return QString::fromLatin1(e.family);
    return QStringLiteral("Inter");
}

FontPreference fromName(const QString& name) {
    for (const auto& e : kEntries)
        if (name == QLatin1String(e.name)) return e.value;
    return FontPreference::inter;
}

FontPreference load(const PreferencesStore& store) {
    const auto stored = store.getString(QString::fromLatin1(kKey));
    return stored ? fromName(*stored) : FontPreference::inter;
}

// Nothing is awaited, so the write is finished when the call returns; a failure is kept in the
// task and thrown when it is awaited.
QCoro::Task<> save(PreferencesStore& store, FontPreference value) {
    if (!store.setString(QString::fromLatin1(kKey), name(value))) throw PreferenceWriteError(QString::fromLatin1(kKey));
    co_return;
}

} // namespace FontPreferences
