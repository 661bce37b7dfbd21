#pragma once

#include "core/catalogue/channel.h"
#include "core/state/player_args.h"

// Live playback of a channel: its stored address, name, id and logo (no category).
inline PlayerArgs channelPlayerArgs(const Channel& channel) {
    PlayerArgs args;
    args.streamUrl = channel.streamUrl;
    args.title = channel.name;
    args.isLive = true;
    args.channelId = channel.id;
    args.logoUrl = channel.logoUrl.value_or(QString());
    return args;
}
