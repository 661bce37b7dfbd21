#pragma once

#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QString>

// One recommendation row of the home screen: a French title with its emoji, and movie and/or series posters.
struct RecommendationSection {
    QString title;
    QString emoji;
    QList<VodItem> movies;
    QList<Series> series;

    bool isEmpty() const { return movies.isEmpty() && series.isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }

    bool operator==(const RecommendationSection&) const = default;
};
