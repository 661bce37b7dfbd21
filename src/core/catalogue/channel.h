#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A live channel of the catalogue. `streamUrl` is the stored form, with "{cred}" in place of the
// credentials; the player restores them just before opening it.
struct Channel {
    QString id;
    QString name;
    QString streamUrl;
    std::optional<QString> logoUrl;
    QString categoryId;
    std::optional<QString> epgChannelId;
    bool isFavorite = false;
    std::optional<QDateTime> lastWatched;
    int lastPosition = 0;

    bool operator==(const Channel&) const = default;

    QString toString() const;
};
