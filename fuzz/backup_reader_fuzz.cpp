// Feeds arbitrary bytes to the backup reader: a text it takes must write back to a text it reads as the same
// document, and what a restore may take from it must stay inside the allowed ratings and settings.

#include "core/backup/backup_data.h"
#include "core/backup/backup_exception.h"
#include "core/backup/backup_restore_plan.h"

#include <algorithm>
#include <cstdlib>

#include <QVariantMap>

namespace {

// The entries of a JSON object come in the reader's order, which for a key that starts with a raw byte-order mark
// (dropped when the key becomes a QString) is not the order of the keys as texts, at any depth: compare the ratings
// sorted and the settings as maps, where members are matched by key.
bool sameDocument(const BackupData& a, const BackupData& b) {
    const auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    auto ratingsA = a.userRatings, ratingsB = b.userRatings;
    std::sort(ratingsA.begin(), ratingsA.end(), byKey);
    std::sort(ratingsB.begin(), ratingsB.end(), byKey);
    const auto settings = [](const BackupData& d) {
        QVariantMap map;
        for (const auto& [key, value] : d.preferences) map.insert(key, value.toVariant());
        return map;
    };
    return a.version == b.version && a.createdAt == b.createdAt && a.favoriteChannelIds == b.favoriteChannelIds &&
           a.favoriteVodIds == b.favoriteVodIds && a.favoriteSeriesIds == b.favoriteSeriesIds && ratingsA == ratingsB &&
           a.hiddenCategoryIds == b.hiddenCategoryIds && a.preferences.size() == b.preferences.size() &&
           settings(a) == settings(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BackupData read;
    try {
        read = BackupData::fromJson(QByteArrayView(data, qsizetype(size)));
    } catch (const BackupException&) { return 0; }

    try {
        if (!sameDocument(BackupData::fromJson(read.toJson()), read)) std::abort();
    } catch (const BackupException&) { std::abort(); }

    for (const bool pinVerified : {false, true}) {
        const BackupRestorePlan plan = BackupRestorePlan::from(read, pinVerified);
        if (plan.ratings.size() + plan.preferences.size() + plan.skipped !=
            read.userRatings.size() + read.preferences.size())
            std::abort();
        for (const auto& [key, value] : plan.ratings) {
            const int rating = value.toInt();
            if (value.typeId() != QMetaType::Int || (rating != -2 && rating != -1 && rating != 1 && rating != 2))
                std::abort();
        }
        for (const auto& [key, value] : plan.preferences) {
            if (!pinVerified && key == QLatin1String("parental_locked_categories")) std::abort();
            if (!value.isValid()) std::abort();
        }
        if (plan.hiddenCategoryIds && plan.hiddenCategoryIds->isEmpty()) std::abort();
    }
    return 0;
}
