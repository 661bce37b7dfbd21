#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The content of one backup file: a JSON object with these eight keys in this order. On reading, a key that is
// absent or null takes its default; a present one must have its type (texts in the id lists, numbers as
// ratings) or the whole document is refused. Preference values are kept as the file gives them; what may be
// restored from them is decided by BackupRestorePlan.
struct BackupData {
    qint64 version = 1;
    QString createdAt;
    QStringList favoriteChannelIds;
    QStringList favoriteVodIds;
    QStringList favoriteSeriesIds;
    QList<std::pair<QString, double>> userRatings; // whole preference key -> rating
    QStringList hiddenCategoryIds;
    QList<std::pair<QString, QJsonValue>> preferences;

    bool operator==(const BackupData&) const = default;

    // UTF-8 text, two-space indent, members in the order above.
    QByteArray toJson() const;
    // Throws BackupException when the text is not a JSON object of this shape (or repeats a key).
    static BackupData fromJson(QByteArrayView text);
};
