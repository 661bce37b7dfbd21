#pragma once

#include "core/gamification/cosmetic_presets.h"

// The fixed table of owned-cosmetic effects. An unknown id gives the first entry, effect_sparkle.
class EffectCatalog {
public:
    static const QList<EffectPreset>& effects();
    static const EffectPreset& getEffect(const QString& id);
};
