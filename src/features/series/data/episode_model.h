#pragma once

#include "features/series/data/episode_info_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A provider's record of one episode.
struct EpisodeModel {
    QString id;
    qint64 episodeNum = 1;
    QString title;
    QString containerExtension = QStringLiteral("mkv");
    qint64 season = 1;
    std::optional<EpisodeInfoModel> info;

    bool operator==(const EpisodeModel&) const = default;

    // "id" any value as text; "episode_num" and "season" 1 when missing, else a whole number or digits
    // (else 0); "title" text ("" when missing); "container_extension" "mkv" when missing; "info" an object,
    // none when missing, null or an empty list (what PHP servers send for an empty object); any other
    // kind throws RecordTypeError.
    static EpisodeModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One season's episode records in the answer's order.
struct SeasonModels {
    qint64 season = 0;
    QList<EpisodeModel> episodes;

    bool operator==(const SeasonModels&) const = default;
};
