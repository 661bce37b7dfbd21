/*
 * Translates grid densities to and from their stored names with one table and keeps the choice in
 * the preferences store, falling back to compact.
 */
#include "core/theme/grid_size_preference.h"

#include "core/theme/preference_write_error.h"
#include "platform/preferences_store.h"

#include <array>

namespace {
struct Entry {
    GridSizePreference value;
    const char* name;
};
// Lookups compare values and names, never positions, so the order is free, but the names must stay
// stable for saved choices to be recognised.
constexpr std::array<Entry, 5> kEntries{{
    {GridSizePreference::micro, "micro"},
    {GridSizePreference::tiny, "tiny"},
    {GridSizePreference::compact, "compact"},
    {GridSizePreference::normal, "normal"},
    {GridSizePreference::large, "large"},
}};
} // namespace

namespace GridSizePreferences {

QString name(GridSizePreference value) {
    for (const auto& e : kEntries)
        if (e.value == value) return QString::fromLatin1(e.name);
    // Reached only by a value outside the table; it matches the fallback used when reading.
    return QStringLiteral("compact");
}

GridSizePreference fromName(const QString& name) {
    for (const auto& e : kEntries)
        if (name == QLatin1String(e.name)) return e.value;
    return GridSizePreference::compact;
}

GridSizePreference load(const PreferencesStore& store) {
    const auto stored = store.getString(QString::fromLatin1(kKey));
    return stored ? fromName(*stored) : GridSizePreference::compact;
}

QCoro::Task<> save(PreferencesStore& store, GridSizePreference value) {
    // A refused write becomes an exception carried by the task, so callers must await it to
    // notice.
    if (!store.setString(QString::fromLatin1(kKey), name(value))) throw PreferenceWriteError(QString::fromLatin1(kKey));
    co_return;
}

} // namespace GridSizePreferences
