/*
 * Records what was watched in demo mode and turns it back into the row types used for stored
 * titles. Channels, films and series each have their own JSON object in the preferences, keyed by
 * id: channels and series hold a time, films a position in seconds. Writers ignore ids outside the
 * demo catalogue, and readers walk the catalogue and look each id up, so a leftover id never
 * appears. The activity log is built from the three readers and stores nothing itself. Without
 * preferences, writes do nothing and reads are empty.
 */
#include "core/demo/demo_history.h"

#include "core/catalogue/catalogue_rows.h"
#include "core/demo/demo_data.h"
#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace {

// Missing or unreadable text gives an empty object, so the next write starts afresh instead of
// failing.
QJsonObject readObject(const PreferencesStore& store, const QString& key) {
    return QJsonDocument::fromJson(store.getString(key).value_or(QString()).toUtf8()).object();
}

void writeObject(PreferencesStore& store, const QString& key, const QJsonObject& object) {
    store.setString(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// The converted row gets the recorded time, which the sort in recentChannels() dereferences and so
// must be set.
ChannelData rowOf(const Channel& c, const QDateTime& watchedAt) {
    ChannelData row = channelToRow(c);
    row.lastWatched = watchedAt;
    return row;
}

// Replaces the resume point built into the catalogue with the one that was recorded.
VodItemData rowOf(const VodItem& m, qint64 position) {
    VodItemData row = vodItemToRow(m);
    row.lastPosition = position;
    return row;
}

} // namespace

DemoHistory::DemoHistory(std::shared_ptr<PreferencesStore> preferences) : preferences_(std::move(preferences)) {}

void DemoHistory::markChannelWatched(const QString& channelId, const QDateTime& at) {
    // The category lookup serves as the existence test: it returns nullopt only for an id not in
    // the catalogue.
    if (!preferences_ || !DemoData::liveChannelCategoryId(channelId)) return;
    QJsonObject times = readObject(*preferences_, kChannelsKey);
    // One entry per channel: watching it again overwrites the earlier time. Milliseconds are kept
    // so that views within the same second still sort correctly.
    times.insert(channelId, at.toString(Qt::ISODateWithMs));
    writeObject(*preferences_, kChannelsKey, times);
}

void DemoHistory::saveMoviePosition(const QString& vodId, qint64 seconds) {
    const auto& movies = DemoData::vodItems();
    if (!preferences_ || std::none_of(movies.begin(), movies.end(), [&](const VodItem& m) { return m.id == vodId; }))
        return;
    QJsonObject positions = readObject(*preferences_, kMoviesKey);
    // Only the latest position is kept, with no time of viewing, which is why activityLog() has to
    // supply one.
    positions.insert(vodId, seconds);
    writeObject(*preferences_, kMoviesKey, positions);
}

void DemoHistory::markSeriesWatched(const QString& seriesId, const QDateTime& at) {
    const auto& series = DemoData::seriesList();
    if (!preferences_ || std::none_of(series.begin(), series.end(), [&](const Series& s) { return s.id == seriesId; }))
        return;
    QJsonObject times = readObject(*preferences_, kSeriesKey);
    times.insert(seriesId, at.toString(Qt::ISODateWithMs));
    writeObject(*preferences_, kSeriesKey, times);
}

void DemoHistory::clear() {
    if (!preferences_) return;
    // Each key is overwritten with an empty object. Stars are under a different key and survive.
    for (const QString& key : {kChannelsKey, kMoviesKey, kSeriesKey}) writeObject(*preferences_, key, {});
}

QList<SeriesItemData> DemoHistory::recentSeries(const QSet<QString>& excluded) const {
    if (!preferences_) return {};
    const QJsonObject times = readObject(*preferences_, kSeriesKey);
    QList<SeriesItemData> rows;
    for (const Series& s : DemoData::seriesList()) {
        if (excluded.contains(s.categoryId)) continue;
        // A series never watched gives an empty string, which parses to an invalid date and is
        // skipped below.
        const QDateTime at = QDateTime::fromString(times.value(s.id).toString(), Qt::ISODateWithMs);
        if (!at.isValid()) continue;
        SeriesItemData row;
        row.id = s.id;
        row.name = s.name;
        row.coverUrl = s.coverUrl;
        row.categoryId = s.categoryId;
        row.lastWatched = at;
        rows.append(row);
    }
    // Newest first; equal times keep catalogue order because the sort is stable. Dereferencing is
    // sound since each row was given a valid time above.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SeriesItemData& a, const SeriesItemData& b) { return *a.lastWatched > *b.lastWatched; });
    return rows;
}

QList<ChannelData> DemoHistory::recentChannels(qint64 limit, const QSet<QString>& excluded) const {
    if (!preferences_) return {};
    const QJsonObject times = readObject(*preferences_, kChannelsKey);
    QList<ChannelData> rows;
    for (const Channel& c : DemoData::liveChannelsOf(std::nullopt, excluded)) {
        const QDateTime at = QDateTime::fromString(times.value(c.id).toString(), Qt::ISODateWithMs);
        if (at.isValid()) rows.append(rowOf(c, at));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ChannelData& a, const ChannelData& b) { return *a.lastWatched > *b.lastWatched; });
    // The cut comes after the sort, so it keeps the newest. A negative limit is raised to 0 and
    // gives an empty list, whereas mid() with a negative length would return everything.
    return rows.mid(0, std::max<qint64>(limit, 0));
}

QList<VodItemData> DemoHistory::moviesInProgress(qint64 minimumSecs, const QSet<QString>& excluded) const {
    const QJsonObject positions = preferences_ ? readObject(*preferences_, kMoviesKey) : QJsonObject();
    QList<VodItemData> rows;
    for (const VodItem& m : DemoData::vodItems()) {
        if (excluded.contains(m.categoryId)) continue;
        // Only what was played: the resume points the demo catalogue carries are the home screen's alone.
        if (!positions.contains(m.id)) continue;
        const qint64 position = positions.value(m.id).toInteger();
        // The bound is strict: with a minimum of 60, a film at 60 s is left out and one at 61 s is
        // kept.
        if (position > minimumSecs) rows.append(rowOf(m, position));
    }
    // Films have no recorded time, so the furthest position in seconds comes first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VodItemData& a, const VodItemData& b) { return a.lastPosition > b.lastPosition; });
    return rows;
}

// One excluded set serves all three kinds, so an id used by both films and series, such as
// "action", removes both.
QList<ActivityLogEntry> DemoHistory::activityLog(const QDateTime& now, const QSet<QString>& excluded) const {
    QList<ActivityLogEntry> entries;
    // The limit is far larger than the catalogue, so no channel is cut off.
    for (const ChannelData& c : recentChannels(std::numeric_limits<int>::max(), excluded))
        entries.append({QStringLiteral("channel_") + c.id, c.name, QStringLiteral("live"), *c.lastWatched, c.logoUrl,
                        std::nullopt, std::nullopt, 0});
    for (const SeriesItemData& s : recentSeries(excluded))
        entries.append({QStringLiteral("series_") + s.id, s.name, QStringLiteral("series"), *s.lastWatched, s.coverUrl,
                        std::nullopt, std::nullopt, 0});
    // A minimum of 0 leaves out films saved at position 0. The rest are stamped with `now`, so
    // they come before channels and series watched earlier.
    for (const VodItemData& v : moviesInProgress(0, excluded))
        entries.append({QStringLiteral("vod_") + v.id, v.name, QStringLiteral("vod"), now, v.coverUrl, v.lastPosition,
                        v.durationSecs, v.lastPosition});
    // Films share the same time, and the stable sort keeps them in the furthest-position order of
    // moviesInProgress(). On a tie between kinds, channels come first, then series, then films, as
    // they were appended.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ActivityLogEntry& a, const ActivityLogEntry& b) { return a.watchedAt > b.watchedAt; });
    return entries;
}
