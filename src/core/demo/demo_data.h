#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"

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
};
