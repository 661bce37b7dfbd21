#pragma once

#include <QHash>
#include <QString>

#include <optional>

class PreferencesStore;

// The thumbs ratings the user gave, read back from their preferences: "user_rating_" + "vod" or "series" + "_" + id,
// where the id is the catalogue id unchanged and may itself hold "_". The favourites and the rated-by-category
// screen both scan them, so both go through this one reader.
struct RatedTitles {
    QHash<QString, int> vod;    // movie id -> rating
    QHash<QString, int> series; // series id -> rating

    bool isEmpty() const { return vod.isEmpty() && series.isEmpty(); }

    struct Key {
        QString type; // "vod" or "series"
        QString id;
    };
    // The type and id a key names, or none when it is not a rating of a movie or series (fewer than four parts,
    // another type, an empty id).
    static std::optional<Key> parseKey(const QString& key);

    // Every rating key with an integer value. A key whose value is not an integer is skipped and logged, so one
    // damaged preference never hides the other ratings. Ratings outside -2..2 are kept as stored: the screens show
    // them as they are.
    static RatedTitles read(const PreferencesStore& preferences);
};
