#pragma once

#include "core/providers/provider_type.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

// The address by which the rest of the application recognises the demo profile.
inline const QString kDemoProfileUrl = QStringLiteral("demo://localhost");

// A provider account. The password is the clear one read from the secure store; the text form
// never shows it.
struct Profile {
    qint64 id = 0;
    QString name;
    QString url;
    QString username;
    QString password;
    ProviderType providerType = ProviderType::xtream;
    QString macAddress;
    bool isActive = false;
    QDateTime createdAt;

    bool operator==(const Profile& o) const {
        return id == o.id && name == o.name && url == o.url && username == o.username && password == o.password &&
               providerType == o.providerType && macAddress == o.macAddress && isActive == o.isActive &&
               createdAt == o.createdAt;
    }
    QString toString() const;
    // A stored password the secure store could not give back reads as empty: such a profile must ask for it
    // before signing in. Playlist addresses and set-top boxes sign in with none; the demo has its own.
    bool lacksItsPassword() const {
        return (providerType == ProviderType::xtream || providerType == ProviderType::fastogt) && password.isEmpty() &&
               url != kDemoProfileUrl;
    }
};

size_t qHash(const Profile& profile, size_t seed = 0);

