#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

struct BackupData;

// What a restore may write into the preferences store, decided before anything is written. A backup file can
// come from anywhere, so only the carried settings are taken, each with the values the app itself could have
// stored, and only thumbs ratings of movies and series. The locked categories of parental control come back
// only when the user entered the parental PIN in this restore. Values are in the store's own types.
struct BackupRestorePlan {
    static constexpr int kMaxIdLength = 32;
    static constexpr int kMaxDisplayNameLength = 24;

    QList<std::pair<QString, QVariant>> ratings;     // int
    QList<std::pair<QString, QVariant>> preferences; // bool, int, QString or QStringList
    std::optional<QStringList> hiddenCategoryIds;    // nothing when the file's list is empty
    int skipped = 0;                                 // ratings and preference entries left out
    bool lockedCategoriesSkipped = false;            // the file's locked categories, left out for want of the PIN

    static BackupRestorePlan from(const BackupData& data, bool parentalPinVerified);

    // The value to store for one preference entry of a file, or nothing when it may not be restored.
    static std::optional<QVariant> allowedPreference(const QString& key, const QJsonValue& value,
                                                     bool parentalPinVerified);
    // The stored rating for a "userRatings" entry (truncated towards zero), or nothing.
    static std::optional<int> allowedRating(const QString& key, double value);
};
