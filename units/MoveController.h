// The grid path finder on a walking unit's object (added on first use): monsters walk from their
// spawn cell to the cell before the shaman's, reverse-type animals from their summon cell to a
// goal. MoveController searches the player's board, EnemyMoveController the opponent's board of a
// versus battle; both search through that board's PathBoard, whose buffers every walker of the
// board shares, so a search allocates nothing once warm.
//
// SetupTile fills List_TotalPos (the same list every search refills) with the cells after the
// walker's own, in walking order; outside reverse-type battles without the target cell itself (a
// monster strikes the shaman from the cell before). A target that cannot be reached gives the way
// to the reached cell nearest to it and ReachesTarget() false: the walker goes there and stands.
// The first unreachable target of a map is logged once.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/GridPathFinder.h"
#include "engine/Vector.h"

class PathBoard;
class TileMapManager;

class MoveController : public GridPathFinder {
public:
    void SetupTile(std::optional<engine::Vector3> target = std::nullopt) override;
    std::vector<engine::Vector3Int>& List_TotalPos() override { return list_TotalPos; }

    // The last search reached its target cell.
    bool ReachesTarget() const { return mReachesTarget; }
    // How many searches this finder has run: a walker's place in the list belongs to one of them.
    uint32_t SearchCount() const { return mSearchCount; }

protected:
    // The board the search walks and its default target (the side's shaman), from the battle.
    virtual PathBoard& Board() const;
    virtual bool ReadBoard(PathBoard& board) const;
    virtual std::optional<engine::Vector3> DefaultTarget() const;
    virtual bool KeepsTargetCell() const;

private:
    std::vector<engine::Vector3Int> list_TotalPos;
    engine::Vector3Int startPos;
    engine::Vector3Int endPos;
    bool mReachesTarget = false;
    uint32_t mSearchCount = 0;
};

class EnemyMoveController : public MoveController {
protected:
    PathBoard& Board() const override;
    bool ReadBoard(PathBoard& board) const override;
    std::optional<engine::Vector3> DefaultTarget() const override;
    // A versus battle is never of reverse type: the opponent's monsters stop before its shaman too.
    bool KeepsTargetCell() const override { return false; }
};
