// A skill card used at a place by one side: the request that a tap on a tile (the range preview)
// and the skill targeting carry (BattleSkillReturnTarget::TemponarySkillData is this record).
// Made from a card and the tile or unit aimed at (the position is that object's world position at
// that moment), or from a card and a position.
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

enum class SkillUserType { User = 0, Enemy = 1 };

struct SkillTargetRequest {
    SkillTargetRequest(std::shared_ptr<const ::CardData> card, engine::GameObject* anchor, SkillUserType user)
        : CardData(std::move(card)), Transform(anchor), UserType(user),
          position(anchor ? anchor->transform().Position() : engine::Vector3{}) {}
    SkillTargetRequest(std::shared_ptr<const ::CardData> card, engine::Vector3 aim, SkillUserType user)
        : CardData(std::move(card)), UserType(user), position(aim) {}

    std::shared_ptr<const ::CardData> CardData;
    engine::Ref<engine::GameObject> Transform;  // the tile or unit aimed at, or none
    SkillUserType UserType = SkillUserType::User;
    engine::Vector3 position;
};
