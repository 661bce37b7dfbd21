#include "core/utils/playable_schemes.h"

const QStringList& PlayableSchemes::allowed() {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtmp"),
                                     QStringLiteral("rtsp"), QStringLiteral("rtp"),   QStringLiteral("udp")};
    return schemes;
}

bool PlayableSchemes::isAllowed(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0 || colon > 5) return false;
    if (!address.mid(colon).startsWith(u"://")) return false;
    const QStringView scheme = address.first(colon);
    for (const QString& s : allowed()) {
        if (scheme.compare(s, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool PlayableSchemes::isAllowed(QByteArrayView address) {
    const qsizetype colon = address.indexOf(':');
    if (colon <= 0 || colon > 5) return false;
    return isAllowed(QString::fromLatin1(address.first(qMin(address.size(), colon + 3))));
}
