// The figures of the main lobby page: the player's shaman from the shaman figure pool and the
// animal figure beside it, made from the battle objects' bundle as decoration only. A figure that
// cannot be made is logged and left out; its load still ends.
#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"

namespace LobbyFigures {

engine::GameObject* CreateOrGetShaman(const std::string& skinName, engine::Vector3 position, engine::Vector3 scale,
                                      engine::GameObject& parent);
void ReturnShaman(engine::GameObject* figure, const std::string& skinName);

// Makes the template `name` of bundle `bundle` under `parent`, idling; `made` holds the new object,
// or stays empty when the bundle has no such template.
engine::Routine CoLoadFigure(std::string bundle, std::string name, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::Ref<engine::GameObject>> made);

}  // namespace LobbyFigures
