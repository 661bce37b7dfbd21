/*
 * Resolves the active profile in steps: the id from the preferences, the row from the database,
 * then the password from secure storage if the row holds the marker. The nullable variant runs the
 * throwing one and folds its exceptions into an empty result.
 */
#include "core/auth/active_profile_provider.h"

#include "core/auth/active_profile_key.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/errors/exceptions.h"
#include "core/security/secure_storage.h"
#include "platform/preferences_store.h"

ActiveProfileProvider::ActiveProfileProvider(std::shared_ptr<AppDatabase> database,
                                             std::shared_ptr<PreferencesStore> preferences,
                                             std::shared_ptr<SecureStorage> secureStorage)
    : database_(std::move(database)), preferences_(std::move(preferences)), secureStorage_(std::move(secureStorage)) {}

QCoro::Task<ProfileData> ActiveProfileProvider::requireActiveProfile() {
    const auto id = preferences_->getInt(QString::fromLatin1(kActiveProfileKey));
    if (!id) throw AuthException(QStringLiteral("Aucun profil actif"));
    const auto row = co_await database_->providerProfiles().getProfileById(*id);
    if (!row) throw AuthException(QStringLiteral("Profil introuvable"));
    // A row whose password is not the marker is returned as it stands, without touching secure
    // storage.
    if (row->password != kSecuredMarker) co_return ProfileData(*row);
    const auto secret = co_await secureStorage_->getProfilePassword(*id);
    // Never hand out the marker itself: a missing entry means no password.
    co_return row->copyWith(secret && !secret->isEmpty() ? *secret : QString());
}

QCoro::Task<std::optional<ProfileData>> ActiveProfileProvider::getActiveProfileOrNull() {
    try {
        co_return std::optional<ProfileData>(co_await requireActiveProfile());
    } catch (...) { co_return std::nullopt; }
}
