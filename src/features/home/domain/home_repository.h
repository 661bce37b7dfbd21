#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QList>
#include <QSet>

#include <QCoro/QCoroTask>

// What the home dashboard reads of the stored catalogue: the movies in progress and the channels watched last,
// as watched reads without the `excluded` categories, and whether a provider profile is the demo one.
class HomeRepository {
public:
    virtual ~HomeRepository() = default;

    virtual QueryStream<QList<VodItemData>> watchContinueWatching(QSet<QString> excluded) = 0;
    virtual QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded) = 0;
    // False when the profile's row is gone. Read anew at each call.
    virtual QCoro::Task<bool> isDemoProfile(qint64 profileId) = 0;
};
