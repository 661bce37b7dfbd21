/*
 * Converts provider kinds to their stored names and back; fromString compares against name(), so a
 * name is spelled in one place only.
 */
#include "core/providers/provider_type.h"

QString ProviderType::name() const {
    switch (value_) {
    case xtream: return QStringLiteral("xtream");
    case fastogt: return QStringLiteral("fastogt");
    case m3u: return QStringLiteral("m3u");
    case stalker: return QStringLiteral("stalker");
    }
    return QStringLiteral("xtream");
}

ProviderType ProviderType::fromString(QStringView text) {
    for (const Value v : values) {
        if (ProviderType(v).name() == text) return v;
    }
    return xtream;
}
