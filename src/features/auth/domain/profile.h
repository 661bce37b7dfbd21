#pragma once

#include "core/providers/provider_type.h"
#include "core/providers/stream_url_builder.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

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
};

size_t qHash(const Profile& profile, size_t seed = 0);

// The address by which the rest of the application recognises the demo profile.
inline const QString kDemoProfileUrl = QStringLiteral("demo://localhost");

// The demo profile serves the built-in catalogue: it signs in nowhere, so it needs neither a password nor a
// server's answer.
inline bool isDemoProfile(const Profile& profile) { return profile.url == kDemoProfileUrl; }

// Accounts that sign in with a password, and playlists whose address carried one (kept aside, "{cred}" in its
// place): without it they would be asked with an empty one. A set-top box's MAC address or a plain playlist
// address needs none.
inline bool needsPassword(const Profile& profile) {
    if (isDemoProfile(profile)) return false;
    if (profile.providerType == ProviderType::m3u) return profile.url.contains(StreamUrlBuilder::placeholder);
    return profile.providerType == ProviderType::xtream || profile.providerType == ProviderType::fastogt;
}
