#pragma once

#include "core/player/player_engine.h"

#include <functional>
#include <memory>

// Makes the engines of the players that screens own (the multi-screen's cells): libmpv ones in the app;
// a run without a sound device (a gallery under a virtual display) registers one that plays silently.
struct PlayerEngineFactory {
    std::function<std::unique_ptr<PlayerEngine>(const EngineConfig&)> make;
};
