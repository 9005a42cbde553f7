// The glow or particle effect of a chest type around a chest's picture: one optional object per
// ChestType, at most one shown. The chest reveal, the video pots, the store's chest slots, the
// accrued-payment rows and the package slots each hold a glow and a particle slot.
//
//   mGlowSlot->Setup(chest.ChestType);
//
// The objects are the children named "Particle_<type>" ("Particle_Gold") when the slot wakes; a
// type without a child has no effect.
#pragma once
#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/EnumList.h"

class PotParticleSlot : public engine::Component {
public:
    using PotTypeParticleList = EnumList<ChestType, engine::Ref<engine::GameObject>>;

    void Awake() override;
    // Shows the type's object alone; a type without one (or not a chest type) hides them all.
    void Setup(ChestType type);

    PotTypeParticleList mParticles;
};
