#pragma once

#include "core/catalogue/rated_content.h"
#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QList>
#include <QSet>

#include <QCoro/QCoroTask>

// What the favourites screen reads: the favourite channels, movies and series as watched reads, the titles
// rated with the thumbs, and whether the active profile is the demo one (whose catalogue has no rows). Every
// list leaves out the `excluded` categories.
class FavoritesRepository {
public:
    virtual ~FavoritesRepository() = default;

    virtual QueryStream<QList<ChannelData>> watchFavoriteChannels(QSet<QString> excluded) = 0;
    virtual QueryStream<QList<VodItemData>> watchFavoriteVodItems(QSet<QString> excluded) = 0;
    virtual QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems(QSet<QString> excluded) = 0;
    // Highest rating first; see RatedContent::load.
    virtual QCoro::Task<QList<RatedContent>> getRatedContents(QSet<QString> excluded) = 0;
    // False without an active profile; the answer is kept for the profile it was found for.
    virtual QCoro::Task<bool> isDemo() = 0;
};
