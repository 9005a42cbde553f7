// Templates of the reward slots and the chest glow. Screens that lay out slots of their own build
// them in place (BuildStageRewardSlot on an object named "<Field>_<i>"); the registered paths give
// a slot on its own.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Vector.h"

class PotParticleSlot;
class StagePreviewRewardSlot;
class StageRewardSlot;
class SuccessiveFailRewardSlot;

namespace RewardSlotTemplates {
inline constexpr const char* STAGE_PREVIEW_REWARD_SLOT = "Prefab/UI/StagePreviewRewardSlot";
inline constexpr const char* STAGE_REWARD_SLOT = "Prefab/UI/StageRewardSlot";
inline constexpr const char* SUCCESSIVE_FAIL_REWARD_SLOT = "Prefab/UI/SuccessiveFailRewardSlot";
inline constexpr float WIDTH = 130;
inline constexpr float HEIGHT = 170;

// A glow or particle slot: one hidden "Particle_<type>" child per chest type.
PotParticleSlot* BuildPotParticleSlot(engine::GameObject& parent, const std::string& name, engine::Vector2 offset,
                                      engine::Vector2 size, float alpha);
StagePreviewRewardSlot* BuildStagePreviewRewardSlot(engine::GameObject& root);
StageRewardSlot* BuildStageRewardSlot(engine::GameObject& root);
SuccessiveFailRewardSlot* BuildSuccessiveFailRewardSlot(engine::GameObject& root);
void Register();
}  // namespace RewardSlotTemplates
