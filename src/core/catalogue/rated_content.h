#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class PreferencesStore;

// A title the user rated with the thumbs, resolved against the stored catalogue.
struct RatedContent {
    QString id;
    QString name;
    QString type; // "vod" or "series"
    int rating = 0;
    std::optional<QString> coverUrl;
    QString categoryId;

    bool operator==(const RatedContent&) const = default;

    // Every rating read by RatedTitles whose movie or series is still stored and not in `excluded`
    // categories: movies first, then series, each in the database's order, then by rating, highest first
    // (stable, so equal ratings keep that order). A rating whose title is gone gives nothing and stays stored.
    static QCoro::Task<QList<RatedContent>> load(std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<PreferencesStore> preferences,
                                                 QSet<QString> excluded = {});
};
