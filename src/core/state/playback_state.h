#pragma once

#include "core/state/player_args.h"

#include <QObject>

#include <optional>

// What is playing: the last player arguments given to it, kept for the whole run.
class PlaybackState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void startStream(const PlayerArgs& args);
    const std::optional<PlayerArgs>& currentArgs() const { return currentArgs_; }

Q_SIGNALS:
    void changed();

private:
    std::optional<PlayerArgs> currentArgs_;
};
