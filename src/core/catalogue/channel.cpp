#include "core/catalogue/channel.h"

namespace {
QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
} // namespace

QString Channel::toString() const {
    return QStringLiteral("Channel(id: ") + id + QStringLiteral(", name: ") + name + QStringLiteral(", streamUrl: ") +
           streamUrl + QStringLiteral(", logoUrl: ") + orNull(logoUrl) + QStringLiteral(", categoryId: ") + categoryId +
           QStringLiteral(", epgChannelId: ") + orNull(epgChannelId) + QStringLiteral(", isFavorite: ") +
           (isFavorite ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", lastWatched: ") +
           (lastWatched ? lastWatched->toString(Qt::ISODateWithMs) : QStringLiteral("null")) +
           QStringLiteral(", lastPosition: ") + QString::number(lastPosition) + QLatin1Char(')');
}
