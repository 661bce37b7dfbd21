/*
 * Keeps demo-mode stars as one JSON object in the preferences and lays them over catalogue items.
 * A toggle reads the object, works out the star now in effect, stores its opposite and writes the
 * object back; the applied() overloads read the same object and change only the copies they were
 * given. Nothing is cached, so a toggle shows at the next applied() call, and lists fetched
 * earlier must be passed through it again.
 */
#include "core/demo/demo_favorites.h"

#include "core/demo/demo_data.h"
#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The prefixes keep the kinds apart within the single stored object. Changing one would orphan the
// stars already saved under it.
const QString kChannel = QStringLiteral("channel:");
const QString kMovie = QStringLiteral("vod:");
const QString kSeries = QStringLiteral("series:");

// A null store, a missing value and text that is not a JSON object all give an empty object,
// meaning that nothing has been changed.
QJsonObject stored(const PreferencesStore* store) {
    if (!store) return {};
    return QJsonDocument::fromJson(store->getString(DemoFavorites::kKey).value_or(QString()).toUtf8()).object();
}

template <typename Item>
void flip(PreferencesStore* store, const QList<Item>& catalogue, const QString& prefix, const QString& id) {
    if (!store) return;
    const auto found =
        std::find_if(catalogue.begin(), catalogue.end(), [&](const Item& item) { return item.id == id; });
    if (found == catalogue.end()) return;
    QJsonObject states = stored(store);
    const QString key = prefix + id;
    // A stored state wins over the catalogue's. "france2" is starred in the catalogue, so its
    // first toggle stores false under "channel:france2" and the second stores true; the entry is
    // kept even when it matches the catalogue again.
    const bool now = states.contains(key) ? states.value(key).toBool() : found->isFavorite;
    states.insert(key, !now);
    store->setString(DemoFavorites::kKey, QString::fromUtf8(QJsonDocument(states).toJson(QJsonDocument::Compact)));
}

template <typename Item>
Item& overlaid(Item& item, const QJsonObject& states, const QString& prefix) {
    const QJsonValue state = states.value(prefix + item.id);
    // A missing key gives an undefined value, not a bool, so the catalogue's own star stays.
    if (state.isBool()) item.isFavorite = state.toBool();
    return item;
}

template <typename Item>
QList<Item> overlaidAll(QList<Item> items, const QJsonObject& states, const QString& prefix) {
    // Returning early also avoids the loop, whose non-const iteration would detach the implicitly
    // shared list and copy it.
    if (states.isEmpty()) return items;
    for (Item& item : items) overlaid(item, states, prefix);
    return items;
}

} // namespace

DemoFavorites::DemoFavorites(std::shared_ptr<PreferencesStore> preferences) : preferences_(std::move(preferences)) {}

void DemoFavorites::toggleChannel(const QString& id) {
    flip(preferences_.get(), DemoData::liveChannels(), kChannel, id);
}
void DemoFavorites::toggleMovie(const QString& id) { flip(preferences_.get(), DemoData::vodItems(), kMovie, id); }
void DemoFavorites::toggleSeries(const QString& id) { flip(preferences_.get(), DemoData::seriesList(), kSeries, id); }

QList<Channel> DemoFavorites::applied(QList<Channel> channels) const {
    return overlaidAll(std::move(channels), stored(preferences_.get()), kChannel);
}
QList<VodItem> DemoFavorites::applied(QList<VodItem> movies) const {
    return overlaidAll(std::move(movies), stored(preferences_.get()), kMovie);
}
QList<Series> DemoFavorites::applied(QList<Series> series) const {
    return overlaidAll(std::move(series), stored(preferences_.get()), kSeries);
}
VodItem DemoFavorites::applied(VodItem movie) const {
    const QJsonObject states = stored(preferences_.get());
    return overlaid(movie, states, kMovie);
}
Series DemoFavorites::applied(Series series) const {
    const QJsonObject states = stored(preferences_.get());
    return overlaid(series, states, kSeries);
}
