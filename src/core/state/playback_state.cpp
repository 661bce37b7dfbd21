/*
 * Emits on every start, even with equal arguments.
 */
#include "core/state/playback_state.h"

void PlaybackState::startStream(const PlayerArgs& args) {
    currentArgs_ = args;
    emit changed();
}
