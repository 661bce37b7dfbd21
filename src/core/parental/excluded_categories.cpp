/*
 * Gathers the hidden ids from the preferences and the locked ids from parental control into one
 * value that no longer follows either source.
 */
#include "core/parental/excluded_categories.h"

#include "core/catalogue/hidden_categories.h"
#include "core/parental/parental_control.h"
#include "platform/preferences_store.h"

namespace {

QSet<QString> hiddenIds(const PreferencesStore& preferences) {
    const QStringList ids = HiddenCategories::activeIds(preferences);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

QSet<QString> lockedIds(const ParentalControl* parental) {
    if (!parental) return {};
    const QStringList ids = parental->lockedCategoryIds();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

// all_ copies hidden_, not the parameter, which is already moved from; this relies on hidden_
// being declared before all_.
ExcludedCategories::ExcludedCategories(QSet<QString> hidden, QSet<QString> locked)
    : hidden_(std::move(hidden)), locked_(std::move(locked)), all_(hidden_) {
    all_.unite(locked_);
}

ExcludedCategories ExcludedCategories::current(const PreferencesStore& preferences, const ParentalControl* parental) {
    // The null check comes first, so a missing parental control counts as unlocked and isLocked()
    // is not called on it.
    const bool locked = parental && parental->isLocked();
    return ExcludedCategories(hiddenIds(preferences), locked ? lockedIds(parental) : QSet<QString>());
}

ExcludedCategories ExcludedCategories::forSearch(const PreferencesStore& preferences, const ParentalControl* parental) {
    return ExcludedCategories(hiddenIds(preferences), lockedIds(parental));
}
