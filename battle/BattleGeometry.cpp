/*
 * Builds lists of board cells and places overlays over units. A centre position is first rounded
 * to a cell, then the area code appends cells shifted from it, with z carried through unchanged. A
 * skill request is reduced to its row's range kind and a centre cell before it goes to
 * AppendRangeCells. Cells are appended without clearing the list and without asking whether they
 * lie on the board; the All kind differs in that it reads its cells from the board itself.
 */
#include "battle/BattleGeometry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "battle/TileMapManager.h"
#include "engine/RectTransformUtility.h"

namespace ExtensionComponents {
namespace {
engine::Vector3 At(engine::Vector3Int c, int dx, int dy) {
    return {static_cast<float>(c.x + dx), static_cast<float>(c.y + dy), static_cast<float>(c.z)};
}

// Gives 1 + 8n cells. With n = 1 that is the full 3 by 3 block; with n = 2 it is 17 cells, because
// just the eight rays are filled and a cell such as (+2,+1) is left out.
void AppendCrossAndDiagonal(std::vector<engine::Vector3>& list, engine::Vector3Int c, int n) {
    list.push_back(At(c, 0, 0));
    for (int d = 1; d <= n; ++d) {
        const int steps[8][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (auto& s : steps) list.push_back(At(c, s[0], s[1]));
    }
}
}  // namespace

bool CheckEnemyMoveType(AttackType attackType, MoveType enemyMoveType) {
    switch (attackType) {
        case AttackType::Both: return true;
        case AttackType::Air: return enemyMoveType == MoveType::Air;
        case AttackType::Ground: return enemyMoveType == MoveType::Ground;
    }
    return false;
}

void AppendRangeCells(std::vector<engine::Vector3>& list, int rangeType, engine::Vector3Int c) {
    switch (static_cast<SkillRangeType>(rangeType)) {
        case SkillRangeType::Single: list.push_back(At(c, 0, 0)); break;
        case SkillRangeType::Cross:
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) list.push_back(At(c, dx, dy));
            break;
        case SkillRangeType::CrossAndDiagonal: AppendCrossAndDiagonal(list, c, 1); break;
        case SkillRangeType::Horizontal_5:
            for (int dx : {0, 1, -1, 2, -2}) list.push_back(At(c, dx, 0));
            break;
        case SkillRangeType::Vertical_5:
            for (int dy : {0, 1, -1, 2, -2}) list.push_back(At(c, 0, dy));
            break;
        case SkillRangeType::Diagonal:
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) list.push_back(At(c, dx, dy));
            break;
        case SkillRangeType::All:
            // x and y come from the board's tiles and z from the centre. isWay is not consulted,
            // so way tiles and other tiles are both included.
            if (auto* board = TileMapManager::Instance.Get())
                for (auto& [cell, isWay] : board->Dic_Tiles())
                    list.push_back({static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(c.z)});
            break;
        case SkillRangeType::CrossAndDiagonal2: AppendCrossAndDiagonal(list, c, 2); break;
        case SkillRangeType::Cross2:
            // The straight rays without the diagonals: 1 + 2 * 4 = 9 cells, nearest ring first.
            list.push_back(At(c, 0, 0));
            for (int d = 1; d <= 2; ++d)
                for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) list.push_back(At(c, dx, dy));
            break;
        case SkillRangeType::CrossAndDiagonal3: AppendCrossAndDiagonal(list, c, 3); break;
        case SkillRangeType::CrossAndDiagonal4: AppendCrossAndDiagonal(list, c, 4); break;
        default: break;
    }
}

std::vector<engine::Vector3> GetVector3WithRangeType(const SkillTargetRequest& skillData) {
    std::vector<engine::Vector3> list;
    const SkillProto* skill = skillData.CardData ? skillData.CardData->SkillProto() : nullptr;
    if (!skill) return list;
    // The anchor's position is read at the time of the call, so the area follows a target that has
    // moved since the request was made. The stored position serves when the reference gives no
    // object.
    engine::GameObject* anchor = skillData.Transform.Get();
    engine::Vector3Int center = ChangeVector3Int(anchor ? anchor->transform().Position() : skillData.position);
    AppendRangeCells(list, skill->RangeType(), center);
    return list;
}

void SetCrossAndDiagonal(std::vector<engine::Vector3>& list, engine::Vector3 centerPos, int rangeCount) {
    AppendCrossAndDiagonal(list, ChangeVector3Int(centerPos), rangeCount);
}

std::vector<engine::Vector3> GetVector3WithAttackRange(engine::Vector3 centerPos, int attackRange) {
    std::vector<engine::Vector3> list;
    engine::Vector3Int c = ChangeVector3Int(centerPos);
    for (int d = 1; d <= attackRange; ++d)
        for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) list.push_back(At(c, dx, dy));
    // The diagonals stop one step earlier than the straight lines. Range 1 gives 4 cells and no
    // diagonal, range 2 gives 8 + 4 = 12, and range 3 gives 12 + 8 = 20, with (2,2) among them but
    // not (2,1).
    for (int d = 1; d <= attackRange - 1; ++d)
        for (auto [dx, dy] : {std::pair{d, d}, {-d, d}, {d, -d}, {-d, -d}}) list.push_back(At(c, dx, dy));
    return list;
}

engine::Vector3 GetPositionToWorldPos(engine::GameObject* target, float height, engine::Camera* camera,
                                      engine::RectTransform* parent) {
    engine::Camera* main = engine::Camera::Main();
    if (!target || !parent || !main) return {};
    engine::Vector3 p = target->transform().Position();
    p.y -= height;
    engine::Vector3 s = main->WorldToScreenPoint(p);
    engine::Vector3 world;
    engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*parent, {s.x, s.y}, camera, world);
    return world;
}

}  // namespace ExtensionComponents
