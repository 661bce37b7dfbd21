#include "core/utils/playable_schemes.h"

namespace {
// The longest allowed scheme: an address whose first colon lies further in cannot start with one.
constexpr qsizetype kLongestScheme = 5;
} // namespace

const QStringList& PlayableSchemes::allowed() {
    // What libmpv plays over the network; none of them reaches a local file or a device.
    static const QStringList schemes{QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("rtmp"),
                                     QStringLiteral("rtmps"), QStringLiteral("rtmpe"), QStringLiteral("rtsp"),
                                     QStringLiteral("rtsps"), QStringLiteral("rtp"),   QStringLiteral("udp"),
                                     QStringLiteral("srt"),   QStringLiteral("mms"),   QStringLiteral("mmsh"),
                                     QStringLiteral("mmst")};
    return schemes;
}

bool PlayableSchemes::isAllowed(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0 || colon > kLongestScheme) return false;
    if (!address.mid(colon).startsWith(u"://")) return false;
    const QStringView scheme = address.first(colon);
    for (const QString& s : allowed()) {
        if (scheme.compare(s, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool PlayableSchemes::isAllowed(QByteArrayView address) {
    const qsizetype colon = address.indexOf(':');
    if (colon <= 0 || colon > kLongestScheme) return false;
    return isAllowed(QString::fromLatin1(address.first(qMin(address.size(), colon + 3))));
}
