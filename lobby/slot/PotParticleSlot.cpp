/*
 * Finds one child object per chest type by name on waking; Setup then leaves at most one active.
 */
#include "lobby/slot/PotParticleSlot.h"

#include <string>

#include "engine/Enum.h"
#include "framework/ControlLookup.h"

void PotParticleSlot::Awake() {
    for (ChestType type : PotTypeParticleList::sEnumArray) {
        if (mParticles[type]) continue;   // set before waking
        mParticles[type] = FindControlRef(gameObject(), "Particle_" + std::string(engine::EnumName(type)));
    }
}

void PotParticleSlot::Setup(ChestType type) {
    // The position test comes first, so a value outside the enum never indexes mParticles.
    const bool known = engine::EnumPosition(type) >= 0 && mParticles[type].Get() != nullptr;
    for (const auto& [each, object] : mParticles)
        if (auto* shown = object.Get()) shown->SetActive(known && each == type);
}
