/*
 * Turns a stream's raw figures into two short texts and a signal step, testing thresholds in order
 * so that the first match decides.
 */
#include "core/player/stream_info.h"

#include <cmath>

// Only the height picks a named label, so a 1920x800 film reads "720p".
QString StreamInfo::resolutionLabel() const {
    if (width == 0 || height == 0) return QStringLiteral("—");
    if (height >= 2160) return QStringLiteral("4K");
    if (height >= 1080) return QStringLiteral("1080p");
    if (height >= 720) return QStringLiteral("720p");
    if (height >= 480) return QStringLiteral("480p");
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

QString StreamInfo::bitrateLabel() const {
    const double total = totalBitrateKbps();
    if (total <= 0) return QStringLiteral("—");
    if (total >= 1000) return QString::number(totalBitrateMbps(), 'f', 1) + QStringLiteral(" Mbps");
    return QString::number(std::llround(total)) + QStringLiteral(" kbps");
}

// The bounds apply to video plus audio: 1900 + 128 = 2028 kbit/s gives TwoBars.
StreamInfo::Signal StreamInfo::signal() const {
    const double total = totalBitrateKbps();
    if (total <= 0) return Signal::Off;
    if (total < 500) return Signal::NoBars;
    if (total < 2000) return Signal::OneBar;
    if (total < 5000) return Signal::TwoBars;
    return Signal::Full;
}
