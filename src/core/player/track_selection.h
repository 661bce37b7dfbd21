#pragma once

#include <QList>
#include <QString>

class PlayerEngine;

// The audio and subtitle choices of the stream being played, read once from the engine. libmpv lists
// neither its automatic choice nor its "off" track, so both are put ahead of the real tracks, as
// entries "auto" and "no" without title or language.
struct TrackEntry {
    QString id;
    QString label; // plain text: titles come from the stream
    bool selected = false;

    bool operator==(const TrackEntry&) const = default;
};

struct TrackSelection {
    QList<TrackEntry> audio;
    QList<TrackEntry> subtitles;
    // The current subtitle track is the one that switches subtitles off.
    bool subtitlesOff = false;

    bool hasAlternativeAudio() const { return audio.size() > 1; }

    static TrackSelection read(const PlayerEngine& engine);
    // From libmpv's "track-list" (JSON) and its "aid" and "sid" values.
    static TrackSelection parse(const QString& trackListJson, const QString& aid, const QString& sid);

    // Both take effect at once and are not stored.
    static bool chooseAudio(PlayerEngine& engine, const QString& id);
    static bool chooseSubtitle(PlayerEngine& engine, const QString& id);
};
