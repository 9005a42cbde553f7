// The figures of the main lobby page: the player's shaman from the shaman figure pool and the
// animal figure beside it, loaded from the battle objects' bundle. Until the pool can build a
// skin's figure from its bundle, a figure it cannot give is a placeholder box named after the
// skin; a decoration that cannot be loaded is logged and left out, and the load still ends.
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

// Loads the template `name` of bundle `bundle` and makes it under `parent`; `made` holds the
// new object, or stays empty when there is none to make.
engine::Routine CoLoadFigure(std::string bundle, std::string name, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::Ref<engine::GameObject>> made);

}  // namespace LobbyFigures
