#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The player's route argument: what to open and how to present it.
struct PlayerArgs {
    QString streamUrl;
    QString title;
    bool isLive = false;
    std::optional<int> channelId;
    QString logoUrl;
    QString posterUrl;
    QString heroTag;
    std::optional<int> vodId;
    std::optional<int> startPosition; // seconds
    QString categoryId;
    QString categoryName;
    QVariantList episodes; // the series' episodes when playing one of them
    std::optional<int> episodeIndex;

    bool operator==(const PlayerArgs&) const = default;
};
