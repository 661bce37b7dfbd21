/*
 * Keeps one profile's hidden category ids in memory for QML. setDependencies() reads the profile
 * and its ids from a store that must not be null, subtitle() words their count, and save()
 * replaces them and writes them back.
 */
#include "features/settings/presentation/hidden_category_manager.h"

#include "core/catalogue/hidden_categories.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

HiddenCategoryManager::HiddenCategoryManager(QObject* parent) : QObject(parent) {}

HiddenCategoryManager::HiddenCategoryManager(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent) {
    setDependencies({std::move(preferences)});
}

void HiddenCategoryManager::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    profile_ = HiddenCategories::activeProfile(*preferences_);
    hidden_ = HiddenCategories::ids(*preferences_, profile_);
    emit changed();
}

void HiddenCategoryManager::componentComplete() {
    if (!preferences_) setDependencies(wiredDependencies<HiddenCategoryManager>());
}

QString HiddenCategoryManager::subtitle() const {
    const auto texts = S::of();
    return hidden_.isEmpty() ? texts->allCategoriesVisible() : texts->hiddenCategoriesCount(int(hidden_.size()));
}

void HiddenCategoryManager::save(const QStringList& hiddenIds) {
    hidden_ = hiddenIds;
    // The first of each id is kept, so a, b, a becomes a, b and subtitle() counts two.
    hidden_.removeDuplicates();
    emit changed();
    // Without a store the new list lasts only as long as this object.
    if (preferences_) HiddenCategories::setIds(*preferences_, profile_, hidden_);
}
