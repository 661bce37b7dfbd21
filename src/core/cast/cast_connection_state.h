#pragma once

#include <QString>

enum class CastConnectionState { disconnected, connecting, connected };

// Why a connection attempt did not succeed, in terms the user can act on.
enum class CastConnectFailure {
    none,
    noAnswer,          // the receiver did not answer (no status of the player, or the channel broke)
    launchRefused,     // the receiver refused to start the player
    connectionRefused, // nothing accepts connections at its address
    timedOut,          // the channel was not up in time
    cancelled,         // the user cancelled, or another connection took over
};

// The receiver's refusals of a LOAD.
enum class CastMediaError { loadFailed, loadCancelled, invalidRequest };

// "CastConnectionState." and the value's name.
QString toString(CastConnectionState state);
