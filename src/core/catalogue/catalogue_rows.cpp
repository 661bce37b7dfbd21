/*
 * Converts catalogue rows to entities and back by copying fields, without checking or correcting a
 * value. The list versions run the single-row functions over every row through one template, so a
 * new field needs adding only in the single-row functions.
 */
#include "core/catalogue/catalogue_rows.h"

namespace {

// Out appears in no parameter type, so callers have to name it. The result has one entity per row,
// in the rows' order, and an empty list gives an empty list.
template <class Out, class Row, class Convert>
QList<Out> convertAll(const QList<Row>& rows, Convert convert) {
    QList<Out> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.append(convert(row));
    return out;
}

} // namespace

// Values are passed by position, so their order must follow Channel's own: two texts swapped here
// would still compile and land in each other's place.
Channel channelFromRow(const ChannelData& row) {
    return Channel{row.id,           row.name,       row.streamUrl,   row.logoUrl,          row.categoryId,
                   row.epgChannelId, row.isFavorite, row.lastWatched, int(row.lastPosition)};
}

// Director, cast and genre are not set here, so an item made from a row has them as a default
// VodItem does.
VodItem vodItemFromRow(const VodItemData& row) {
    VodItem item;
    item.id = row.id;
    item.name = row.name;
    item.streamUrl = row.streamUrl;
    item.coverUrl = row.coverUrl;
    item.categoryId = row.categoryId;
    item.containerExtension = row.containerExtension;
    item.rating = row.rating;
    item.plot = row.plot;
    item.releaseYear = row.releaseYear;
    item.durationSecs = row.durationSecs;
    item.isFavorite = row.isFavorite;
    item.lastPosition = row.lastPosition;
    return item;
}

ChannelData channelToRow(const Channel& c) {
    ChannelData row;
    row.id = c.id;
    row.name = c.name;
    row.streamUrl = c.streamUrl;
    row.logoUrl = c.logoUrl;
    row.categoryId = c.categoryId;
    row.epgChannelId = c.epgChannelId;
    row.isFavorite = c.isFavorite;
    row.lastWatched = c.lastWatched;
    row.lastPosition = c.lastPosition;
    return row;
}

// Director, cast and genre are not copied this way either: an item that carries them comes back
// without them after a trip through a row.
VodItemData vodItemToRow(const VodItem& m) {
    VodItemData row;
    row.id = m.id;
    row.name = m.name;
    row.streamUrl = m.streamUrl;
    row.coverUrl = m.coverUrl;
    row.categoryId = m.categoryId;
    row.containerExtension = m.containerExtension;
    row.rating = m.rating;
    row.plot = m.plot;
    row.releaseYear = m.releaseYear;
    row.durationSecs = m.durationSecs;
    row.isFavorite = m.isFavorite;
    row.lastPosition = m.lastPosition;
    return row;
}

// As with movies, director, cast and genre stay as a new Series has them.
Series seriesFromRow(const SeriesItemData& row) {
    Series s;
    s.id = row.id;
    s.name = row.name;
    s.coverUrl = row.coverUrl;
    s.categoryId = row.categoryId;
    s.rating = row.rating;
    s.plot = row.plot;
    s.releaseYear = row.releaseYear;
    s.isFavorite = row.isFavorite;
    return s;
}

QList<Channel> channelsFromRows(const QList<ChannelData>& rows) { return convertAll<Channel>(rows, channelFromRow); }
QList<VodItem> vodItemsFromRows(const QList<VodItemData>& rows) { return convertAll<VodItem>(rows, vodItemFromRow); }
QList<Series> seriesFromRows(const QList<SeriesItemData>& rows) { return convertAll<Series>(rows, seriesFromRow); }
