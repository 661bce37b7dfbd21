#pragma once

#include <QString>

// One backup file of the listing.
struct BackupFileInfo {
    QString path;
    QString createdAt; // as the document gives it
    qint64 sizeBytes = 0;
    qint64 itemCount = 0;   // favourite ids of the three kinds together
    qint64 ratingCount = 0; // entries of "userRatings"

    bool operator==(const BackupFileInfo&) const = default;

    // "1023 B", "1.0 KB", "1.0 MB": binary units, one decimal above bytes.
    QString sizeFormatted() const;
    // "5/3/2025 9:07" when `createdAt` reads as a date and time, else `createdAt` as it is.
    QString createdAtFormatted() const;
};
