/*
 * Reduces a host setting to a checked https base address, or to an empty text.
 */
#include "core/tmdb/tmdb_hosts.h"

#include <QUrl>

namespace tmdb_hosts {

QString httpsBase(const QString& setting) {
    QString host = setting.trimmed();
    if (host.startsWith(QLatin1String("https://"))) host = host.mid(8);
    // Even a lone trailing slash is refused, because callers append their own path.
    if (host.isEmpty() || host.contains(QLatin1String("://")) || host.contains(QLatin1Char('/'))) return {};
    const QUrl url(QStringLiteral("https://") + host);
    return url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}

} // namespace tmdb_hosts
