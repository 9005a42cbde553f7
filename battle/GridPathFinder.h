// The grid path finder of the player's board as the battle core sees it (MoveController of
// units/, which derives from this): a component on a walker's object that computes the walk from
// the object's cell to a target's cell, or to the player's shaman's cell without a target.
#pragma once
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Vector.h"

class GridPathFinder : public engine::Component {
public:
    // Fills List_TotalPos with the cells to walk, the first after the start first.
    virtual void SetupTile(std::optional<engine::Vector3> target = std::nullopt) = 0;
    // The path list; every search refills this same list.
    virtual std::vector<engine::Vector3Int>& List_TotalPos() = 0;
};
