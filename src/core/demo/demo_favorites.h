#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QString>

#include <memory>

class PreferencesStore;

// The stars the user sets in demo mode. The demo catalogue is built in and has no rows to write, so each
// toggle is kept in the preferences as the state it leaves, and every reader of the demo lists lays those
// states over the catalogue's own, so Live, Films, Séries and Favoris agree on what is starred.
class DemoFavorites {
public:
    static inline const QString kKey = QStringLiteral("demo_favorites"); // "<kind>:<id>" -> bool

    explicit DemoFavorites(std::shared_ptr<PreferencesStore> preferences);

    // Flips the star of a title of the demo catalogue; ids that are not in it are left alone.
    void toggleChannel(const QString& id);
    void toggleMovie(const QString& id);
    void toggleSeries(const QString& id);

    QList<Channel> applied(QList<Channel> channels) const;
    QList<VodItem> applied(QList<VodItem> movies) const;
    QList<Series> applied(QList<Series> series) const;
    VodItem applied(VodItem movie) const;
    Series applied(Series series) const;

private:
    std::shared_ptr<PreferencesStore> preferences_;
};
