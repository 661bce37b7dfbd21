#pragma once

#include <QString>

// One backup file of the listing.
struct BackupFileInfo {
    QString path;
    QString createdAt;  // as the document gives it
    qint64 sizeBytes = 0;
    qint64 itemCount = 0;   // favourite ids of the three kinds together
    qint64 ratingCount = 0; // entries of "userRatings"

    bool operator==(const BackupFileInfo&) const = default;
};
