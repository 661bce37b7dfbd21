#pragma once

#include "core/gamification/cosmetic_presets.h"

// The fixed table of owned-cosmetic pets. An unknown id gives the first entry, pet_fox.
class PetCatalog {
public:
    static const QList<PetPreset>& pets();
    static const PetPreset& getPet(const QString& id);
};
