/*
 * Player arguments are packed into variants for routes and unpacked with strict type checks, and
 * the id of a viewing session is derived from them.
 */
#include "core/state/player_args.h"

#include "core/providers/stream_url_builder.h"

QString PlayerArgs::contentId() const {
    // The test is for presence, not content, so a channel id that is set but empty still wins.
    // Only an episode gets a prefix: 42 becomes "episode:42".
    if (channelId) return *channelId;
    if (vodId) return *vodId;
    if (episodeId) return QStringLiteral("episode:") + *episodeId;
    return StreamUrlBuilder::storedForm(streamUrl);
}

std::optional<PlayerArgs> PlayerArgs::fromVariant(const QVariant& value) {
    // Without this check, value() would turn a foreign type into a default PlayerArgs with an
    // empty address.
    if (value.metaType() != QMetaType::fromType<PlayerArgs>()) return std::nullopt;
    return value.value<PlayerArgs>();
}

QVariant PlayerArgs::listToVariant(const QList<PlayerArgs>& list) {
    QVariantList out;
    out.reserve(list.size());
    for (const PlayerArgs& args : list) out.append(args.toVariant());
    return out;
}

std::optional<QList<PlayerArgs>> PlayerArgs::listFromVariant(const QVariant& value) {
    // A list handed over from a script arrives as a script array, which converts to a list.
    if (value.typeId() != QMetaType::QVariantList && !value.canConvert<QVariantList>()) return std::nullopt;
    QList<PlayerArgs> out;
    for (const QVariant& element : value.toList()) {
        auto args = fromVariant(element);
        // One wrong element rejects the whole list instead of being skipped, while an empty list
        // gives an empty result, not none.
        if (!args) return std::nullopt;
        out.append(std::move(*args));
    }
    return out;
}

QVariantList PlayerArgs::episodesValue() const {
    QVariantList out;
    out.reserve(qsizetype(episodes.size()));
    for (const PlayerArgs& episode : episodes) out.append(episode.toVariant());
    return out;
}
