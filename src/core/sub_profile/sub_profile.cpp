/*
 * Writes a viewer's fields as one line of readable text. An unset accent colour appears as null
 * rather than as the default colour, genres are joined with commas inside brackets, and the
 * creation time is ISO text with milliseconds.
 */
#include "core/sub_profile/sub_profile.h"

#include "core/utils/debug_text.h"

using DebugText::boolText;

QString SubProfile::toString() const {
    return QStringLiteral("SubProfile(id: ") + QString::number(id) + QStringLiteral(", profileId: ") +
           QString::number(profileId) + QStringLiteral(", name: ") + name + QStringLiteral(", avatarId: ") + avatarId +
           QStringLiteral(", isChild: ") + boolText(isChild) + QStringLiteral(", accentColorValue: ") +
           (accentColorValue ? QString::number(*accentColorValue) : QStringLiteral("null")) +
           QStringLiteral(", genrePreferences: [") + genrePreferences.join(QStringLiteral(", ")) +
           QStringLiteral("], isActive: ") + boolText(isActive) + QStringLiteral(", createdAt: ") +
           createdAt.toString(Qt::ISODateWithMs) + QLatin1Char(')');
}
