#pragma once

#include <QString>

#include <optional>

// The technical figures of the playing stream; all zero and no codec when nothing plays.
struct StreamInfo {
    // How well the bit rate carries the picture, for the signal icon and its colour.
    enum class Signal { Off, NoBars, OneBar, TwoBars, Full };

    double videoBitrateKbps = 0;
    double audioBitrateKbps = 0;
    int width = 0;
    int height = 0;
    double fps = 0;
    std::optional<QString> videoCodec;

    bool operator==(const StreamInfo&) const = default;

    double totalBitrateKbps() const { return videoBitrateKbps + audioBitrateKbps; }
    double totalBitrateMbps() const { return totalBitrateKbps() / 1000; }
    // "1080p", "720p", ..., "640x360" below 480 lines; "—" without a size.
    QString resolutionLabel() const;
    // "12.3 Mbps" from 1000 kbit/s, "999 kbps" below; "—" without a bit rate.
    QString bitrateLabel() const;
    Signal signal() const;
};
