#pragma once

#include "core/gamification/cosmetic_presets.h"

// The fixed table of owned-cosmetic frames. An unknown id gives the first entry, frame_silver.
class FrameCatalog {
public:
    static const QList<FramePreset>& frames();
    static const FramePreset& getFrame(const QString& id);
};
