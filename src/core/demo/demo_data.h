#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"
#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The built-in catalogue of demo mode, served instead of a provider and the database while the active
// provider profile is the demo profile. Every stream of it is the same public HLS test stream.
//
// Each area's lists and readers are defined in their own source file (demo_data_live.cpp, ...). Readers
// take the category ids to leave out as a value of the call.
class DemoData {
public:
    // The address of the demo profile.
    static inline const QString kProfileAddress = QStringLiteral("demo://localhost");
    static bool isDemoAddress(const QString& serverAddress) { return serverAddress == kProfileAddress; }

    static const QString& testStreamUrl();

    // ---- live ----
    static const QList<Category>& liveCategories();
    static const QList<Channel>& liveChannels();
    // The channels of a category (all of them for none or an empty id), without the excluded categories.
    static QList<Channel> liveChannelsOf(const std::optional<QString>& categoryId, const QSet<QString>& excluded = {});
    // A page of those: `offset` skipped, at most 50 taken.
    static QList<Channel> liveChannelsPage(const std::optional<QString>& categoryId, qint64 offset,
                                           const QSet<QString>& excluded = {});
    // The channels whose lower-cased name contains the lower-cased query.
    static QList<Channel> searchLiveChannels(const QString& query, const QSet<QString>& excluded = {});
    static std::optional<QString> liveChannelCategoryId(const QString& channelId);

    // ---- movies and series (demo_data_vod.cpp) ----
    static const QList<Category>& vodCategories();
    static const QList<Category>& seriesCategories();
    static const QList<VodItem>& vodItems();
    static const QList<Series>& seriesList();
    // Season 1 of six episodes and season 2 of four, the same shape for any id; made anew at each call.
    static EpisodeMap episodesForSeries(const QString& seriesId);

    // A page of a category (all for none or an empty id) without the excluded categories: `offset`
    // skipped, at most 50 taken.
    static QList<VodItem> vodItemsPage(const std::optional<QString>& categoryId, qint64 offset,
                                       const QSet<QString>& excluded = {});
    static QList<Series> seriesPage(const std::optional<QString>& categoryId, qint64 offset,
                                    const QSet<QString>& excluded = {});
    // The titles whose lower-cased name contains the lower-cased query.
    static QList<VodItem> searchVodItems(const QString& query, const QSet<QString>& excluded = {});
    static QList<Series> searchSeries(const QString& query, const QSet<QString>& excluded = {});
    // The title of that id, else the first one.
    static VodItem vodItem(const QString& id);
    static Series series(const QString& id);
};
