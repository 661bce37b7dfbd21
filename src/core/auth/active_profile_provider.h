#pragma once

#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class PreferencesStore;
class SecureStorage;

// The active provider profile with its real password, read afresh at every call (a profile switch
// takes effect at the next call). A row marked "__SECURED__" takes its password from the secure store.
class ActiveProfileProvider {
public:
    static inline const QString kSecuredMarker = QStringLiteral("__SECURED__");

    ActiveProfileProvider(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                          std::shared_ptr<SecureStorage> secureStorage);

    // Throws AuthException "Aucun profil actif" / "Profil introuvable"; errors of the stores propagate.
    QCoro::Task<ProfileData> requireActiveProfile();
    // None whatever the reason.
    QCoro::Task<std::optional<ProfileData>> getActiveProfileOrNull();

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<SecureStorage> secureStorage_;
};
