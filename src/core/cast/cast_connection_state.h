#pragma once

#include <QString>

enum class CastConnectionState { disconnected, connecting, connected };

// "CastConnectionState." and the value's name.
QString toString(CastConnectionState state);
