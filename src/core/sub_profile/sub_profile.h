#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One viewer inside a provider profile. A plain value: copy it and change fields for a "copy with";
// id, profileId and createdAt are the row's and are not meant to change.
struct SubProfile {
    static constexpr quint32 kDefaultAccent = 0xFF4A9EFF;

    qint64 id = 0;
    qint64 profileId = 0;
    QString name;
    QString avatarId;
    bool isChild = false;
    std::optional<quint32> accentColorValue; // ARGB; none = kDefaultAccent
    QStringList genrePreferences;
    bool isActive = false;
    QDateTime createdAt;

    bool operator==(const SubProfile&) const = default;
    QString toString() const;
};
