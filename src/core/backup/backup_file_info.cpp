/*
 * Turns the raw size and creation time of a listed backup into display text.
 */
#include "core/backup/backup_file_info.h"

#include <QDateTime>

QString BackupFileInfo::sizeFormatted() const {
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = 1024 * 1024;
    if (sizeBytes < kKilo) return QString::number(sizeBytes) + QStringLiteral(" B");
    // For example, 1536 bytes divide to 1.5 and give "1.5 KB".
    if (sizeBytes < kMega) return QString::number(double(sizeBytes) / kKilo, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(sizeBytes) / kMega, 'f', 1) + QStringLiteral(" MB");
}

QString BackupFileInfo::createdAtFormatted() const {
    // Tried first because BackupService writes createdAt with milliseconds; the plain ISO form is
    // the second attempt.
    QDateTime moment = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!moment.isValid()) moment = QDateTime::fromString(createdAt, Qt::ISODate);
    if (!moment.isValid()) return createdAt;
    return moment.toString(QStringLiteral("d/M/yyyy H:mm"));
}
