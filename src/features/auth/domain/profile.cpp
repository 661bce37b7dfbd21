/*
 * Gives profiles a text form with the password masked, and a hash for use as keys.
 */
#include "features/auth/domain/profile.h"

QString Profile::toString() const {
    return QStringLiteral("Profile(id: ") + QString::number(id) + QStringLiteral(", name: ") + name +
           QStringLiteral(", url: ") + url + QStringLiteral(", username: ") + username +
           QStringLiteral(", password: ****, providerType: ") + providerType.toString() + QLatin1Char(')');
}

// Covers the same nine fields as operator==, so equal profiles hash alike; a field added to one
// belongs in the other.
size_t qHash(const Profile& p, size_t seed) {
    return qHashMulti(seed, p.id, p.name, p.url, p.username, p.password,
                      static_cast<int>(p.providerType.operator ProviderType::Value()), p.macAddress, p.isActive,
                      p.createdAt);
}
