#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class PreferencesStore;

// Poster-grid density, stored by name under "grid_columns_preference"; compact when absent or unknown.
enum class GridSizePreference { micro, tiny, compact, normal, large };

namespace GridSizePreferences {

inline constexpr const char* kKey = "grid_columns_preference";

QString name(GridSizePreference value);
GridSizePreference fromName(const QString& name);
GridSizePreference load(const PreferencesStore& store);
// Throws PreferenceWriteError when the store cannot write.
QCoro::Task<> save(PreferencesStore& store, GridSizePreference value);

} // namespace GridSizePreferences
