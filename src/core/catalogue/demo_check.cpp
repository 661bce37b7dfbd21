#include "core/catalogue/demo_check.h"

#include "core/auth/active_profile_key.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/demo/demo_data.h"
#include "platform/preferences_store.h"

DemoCheck::DemoCheck(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), preferences_(std::move(preferences)) {}

QCoro::Task<bool> DemoCheck::isDemo() {
    const std::optional<int> id = preferences_->getInt(QString::fromLatin1(kActiveProfileKey));
    if (!id) co_return false;
    if (kept_ && kept_->profileId == *id) co_return kept_->demo;
    auto database = database_;
    const std::optional<ProfileData> profile = co_await database->providerProfiles().getProfileById(*id);
    const bool demo = profile && DemoData::isDemoAddress(profile->url);
    kept_ = Answer{*id, demo};
    co_return demo;
}
