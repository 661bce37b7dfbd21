/*
 * Collects the user's ratings by scanning the preference keys: parseKey splits a key into type and
 * id, and read files the integer stored under it in the map of that type. Keys that do not parse
 * are passed over silently.
 */
#include "core/catalogue/rated_titles.h"

#include "platform/log.h"
#include "platform/preferences_store.h"

namespace {
const QString kPrefix = QStringLiteral("user_rating_");
}

std::optional<RatedTitles::Key> RatedTitles::parseKey(const QString& key) {
    if (!key.startsWith(kPrefix)) return std::nullopt;
    const QStringList parts = key.split(QLatin1Char('_'));
    if (parts.size() < 4) return std::nullopt;
    const QString& type = parts.at(2);
    if (type != QLatin1String("vod") && type != QLatin1String("series")) return std::nullopt;
    // Joins the rest back together, since the split also cut the id: user_rating_vod_a_b gives the
    // type vod and the id a_b.
    QString id = parts.mid(3).join(QLatin1Char('_'));
    if (id.isEmpty()) return std::nullopt;
    return Key{type, std::move(id)};
}

RatedTitles RatedTitles::read(const PreferencesStore& preferences) {
    RatedTitles titles;
    for (const QString& key : preferences.keys()) {
        if (!key.startsWith(kPrefix)) continue;
        const auto parsed = parseKey(key);
        if (!parsed) continue;
        const std::optional<int> rating = preferences.getInt(key);
        if (!rating) {
            // Tells a stored value of another type, which is logged, from a key that holds no
            // valid value.
            if (preferences.value(key).isValid())
                klog::line("[Ratings] Rating that is not a whole number skipped: " + key);
            continue;
        }
        (parsed->type == QLatin1String("vod") ? titles.vod : titles.series).insert(parsed->id, *rating);
    }
    return titles;
}
