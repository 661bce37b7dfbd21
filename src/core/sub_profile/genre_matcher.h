#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// Finds catalogue categories whose names suggest a viewer's preferred genres.
class GenreMatcher {
public:
    struct Genre {
        QString id;
        QStringList keywords; // lower case, no accents
    };

    // The 16 genres in the order the genre picker shows them.
    static const std::vector<Genre>& genres();

    // Category ids (in category order) whose lower-cased name holds a keyword of a preferred genre.
    static QStringList matchCategories(const QStringList& preferences,
                                       const QList<QPair<QString, QString>>& categories);
};
