/*
 * Shortens an error text for display.
 */
#include "core/errors/short_error_message.h"

#include <QStringList>

QString shortErrorMessage(const QString& errorText) {
    QString text = errorText;
    const QStringList pieces = errorText.split(QLatin1Char(':'));
    // Later colons survive: "A: b: c" gives "b: c". Without a colon nothing is trimmed.
    if (pieces.size() > 1) text = pieces.mid(1).join(QLatin1Char(':')).trimmed();
    if (text.size() <= 200) return text;
    return text.left(200) + QStringLiteral("...");
}
