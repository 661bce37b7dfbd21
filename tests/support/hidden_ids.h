#pragma once

#include "core/catalogue/hidden_categories.h"
#include "platform/preferences_store.h"

#include <QStringList>

// Hides `ids` in the active profile, making profile 1 the active one when none is: hidden categories are a
// profile's, and most screens' tests need one profile only.
inline bool hideCategories(PreferencesStore& prefs, const QStringList& ids) {
    if (!HiddenCategories::activeProfile(prefs)) prefs.setInt(QStringLiteral("active_profile_id"), 1);
    return HiddenCategories::setIds(prefs, HiddenCategories::activeProfile(prefs), ids);
}

inline QStringList hiddenCategories(const PreferencesStore& prefs) { return HiddenCategories::activeIds(prefs); }
