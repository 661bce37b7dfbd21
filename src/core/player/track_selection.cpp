/*
 * Builds the audio and subtitle menus from three engine properties and writes a choice back
 * through "aid" or "sid". Ids are handled as text throughout, so an entry's id can be compared
 * with the current property value and passed back to the engine unchanged.
 */
#include "core/player/track_selection.h"

#include "core/player/player_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// JSON track ids may be numbers: 2 becomes "2", which can match the text of "aid". A missing id
// gives an empty text, and entriesOf skips that track.
QString idText(const QJsonValue& id) {
    if (id.isDouble()) return QString::number(id.toInteger());
    return id.toString();
}

QList<TrackEntry> entriesOf(const QJsonArray& tracks, const QString& type, const QString& prefix,
                            const QString& current) {
    QList<TrackEntry> entries;
    for (const QString& id : {QStringLiteral("auto"), QStringLiteral("no")})
        entries.append({id, prefix + id, id == current});
    // The label falls back from title to language to prefix plus id, such as "Audio 2".
    for (const auto& value : tracks) {
        const QJsonObject track = value.toObject();
        if (track.value(QStringLiteral("type")).toString() != type) continue;
        const QString id = idText(track.value(QStringLiteral("id")));
        if (id.isEmpty()) continue;
        QString label = track.value(QStringLiteral("title")).toString();
        if (label.isEmpty()) label = track.value(QStringLiteral("lang")).toString();
        if (label.isEmpty()) label = prefix + id;
        entries.append({id, label, id == current});
    }
    return entries;
}

} // namespace

TrackSelection TrackSelection::read(const PlayerEngine& engine) {
    return parse(engine.property(QStringLiteral("track-list")).value_or(QString()),
                 engine.property(QStringLiteral("aid")).value_or(QString()),
                 engine.property(QStringLiteral("sid")).value_or(QString()));
}

TrackSelection TrackSelection::parse(const QString& trackListJson, const QString& aid, const QString& sid) {
    // Text that is not a JSON array, including that of an absent property, yields no tracks, so
    // each list then holds just "auto" and "no".
    const QJsonArray tracks = QJsonDocument::fromJson(trackListJson.toUtf8()).array();
    TrackSelection selection;
    selection.audio = entriesOf(tracks, QStringLiteral("audio"), QStringLiteral("Audio "), aid);
    selection.subtitles = entriesOf(tracks, QStringLiteral("sub"), QStringLiteral("Sub "), sid);
    selection.subtitlesOff = sid == QLatin1String("no");
    return selection;
}

bool TrackSelection::chooseAudio(PlayerEngine& engine, const QString& id) {
    return engine.setProperty(QStringLiteral("aid"), id);
}

bool TrackSelection::chooseSubtitle(PlayerEngine& engine, const QString& id) {
    return engine.setProperty(QStringLiteral("sid"), id);
}
