#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"
#include "core/database/tables.h"

#include <QList>

// The catalogue's stored rows as the entities the screens use, field by field. The repositories and the
// controllers that read the database's watches directly convert through these alone.
Channel channelFromRow(const ChannelData& row);
VodItem vodItemFromRow(const VodItemData& row);
Series seriesFromRow(const SeriesItemData& row);
// The other way, for lists kept outside the database (the demo catalogue) that the same screens read as rows.
ChannelData channelToRow(const Channel& channel);
VodItemData vodItemToRow(const VodItem& item);

QList<Channel> channelsFromRows(const QList<ChannelData>& rows);
QList<VodItem> vodItemsFromRows(const QList<VodItemData>& rows);
QList<Series> seriesFromRows(const QList<SeriesItemData>& rows);
