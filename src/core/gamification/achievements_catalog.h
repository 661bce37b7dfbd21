#pragma once

#include "core/gamification/achievement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed catalogue of the 100 achievements, grouped by category. Its order matters: progress is
// computed in it and the unlocks of one playback are announced in it.
class AchievementsCatalog {
public:
    struct GenreKeywords {
        QString key;
        QStringList keywords;
    };

    static const QList<Achievement>& achievements();
    // The entry whose id is exactly `id` (case-sensitive), or none.
    static const Achievement* getById(const QString& id);

    // The genre keys and their keywords, in the order that decides between two matches.
    static const QList<GenreKeywords>& genreTable();
    // The key of the first row with a keyword contained anywhere in the lower-cased text, or none.
    static std::optional<QString> matchGenre(const QString& genre);
};
