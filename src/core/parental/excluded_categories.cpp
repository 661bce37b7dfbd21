#include "core/parental/excluded_categories.h"

#include "core/parental/parental_control.h"
#include "platform/preferences_store.h"

namespace {

QSet<QString> hiddenIds(const PreferencesStore& preferences) {
    const QStringList ids =
        preferences.getStringList(QString::fromLatin1(ExcludedCategories::kHiddenKey)).value_or(QStringList());
    return QSet<QString>(ids.cbegin(), ids.cend());
}

QSet<QString> lockedIds() {
    const QStringList ids = ParentalControl::lockedCategoryIds();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

ExcludedCategories::ExcludedCategories(QSet<QString> hidden, QSet<QString> locked)
    : hidden_(std::move(hidden)), locked_(std::move(locked)), all_(hidden_) {
    all_.unite(locked_);
}

ExcludedCategories ExcludedCategories::current(const PreferencesStore& preferences) {
    return ExcludedCategories(hiddenIds(preferences), ParentalControl::isLocked() ? lockedIds() : QSet<QString>());
}

ExcludedCategories ExcludedCategories::forSearch(const PreferencesStore& preferences) {
    return ExcludedCategories(hiddenIds(preferences), lockedIds());
}
