#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// What the provider service needs of the active provider profile.
struct ProviderProfile {
    int id = 0;
    QString serverUrl;
    QString username;
    QString password; // the real password (read from the secure store where the row holds the marker)
    QString profileType;
    QString macAddress;
};

class ProviderProfileSource {
public:
    virtual ~ProviderProfileSource() = default;
    // The active profile; fails with AuthException "Aucun profil actif" or "Profil introuvable".
    virtual QCoro::Task<ProviderProfile> requireActiveProfile() = 0;
};
