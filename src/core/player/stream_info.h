#pragma once

#include <QString>

#include <optional>

// The technical figures of the playing stream; all zero and no codec when nothing plays.
struct StreamInfo {
    double videoBitrateKbps = 0;
    double audioBitrateKbps = 0;
    int width = 0;
    int height = 0;
    double fps = 0;
    std::optional<QString> videoCodec;

    bool operator==(const StreamInfo&) const = default;
};
