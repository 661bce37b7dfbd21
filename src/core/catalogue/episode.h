#pragma once

#include <QList>
#include <QString>

#include <optional>

// An episode of a series. Its address carries the profile's credentials in clear and lives in memory
// only; the text form masks them.
struct Episode {
    QString id;
    QString title;
    qint64 season = 1;
    qint64 episodeNum = 1;
    QString streamUrl;
    std::optional<QString> coverUrl;
    std::optional<QString> plot;
    std::optional<double> rating;
    std::optional<qint64> durationSecs;
    std::optional<QString> releaseDate;

    bool operator==(const Episode&) const = default;

    QString toString() const;
};

// One season's episodes in the provider's order.
struct SeasonEpisodes {
    qint64 season = 0;
    QList<Episode> episodes;

    bool operator==(const SeasonEpisodes&) const = default;
};

// The seasons of a series in the provider's order (never sorted here: the detail screen sorts them).
using EpisodeMap = QList<SeasonEpisodes>;

QString toString(const EpisodeMap& seasons);
