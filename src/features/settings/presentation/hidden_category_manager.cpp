#include "features/settings/presentation/hidden_category_manager.h"

#include "core/di/service_locator.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

HiddenCategoryManager::HiddenCategoryManager(QObject* parent)
    : HiddenCategoryManager(serviceLocator().get<PreferencesStore>(), parent) {}

HiddenCategoryManager::HiddenCategoryManager(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)) {
    hidden_ = preferences_->getStringList(QString::fromLatin1(kKey)).value_or(QStringList{});
    hidden_.removeDuplicates();
}

QString HiddenCategoryManager::subtitle() const {
    const auto texts = S::of();
    return hidden_.isEmpty() ? texts->allCategoriesVisible() : texts->hiddenCategoriesCount(int(hidden_.size()));
}

void HiddenCategoryManager::save(const QStringList& hiddenIds) {
    hidden_ = hiddenIds;
    hidden_.removeDuplicates();
    emit changed();
    preferences_->setStringList(QString::fromLatin1(kKey), hidden_);
}
