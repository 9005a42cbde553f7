// Reasoning on the tile board: a world position's cell, whether a unit can reach a target, the
// cells a skill's area covers, the cells of an attack range, and where an overlay over a unit goes.
//
// Board cells are integer triples whose world positions are the same three numbers; distances are
// Manhattan distances on x and y (z is carried through and ignored). The cell conversion and the
// reach test run per unit per frame: both are plain arithmetic on floats and allocate nothing.
#pragma once
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "battle/SkillTargetRequest.h"
#include "data/TableEnums.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace ExtensionComponents {

// Each coordinate rounded to the nearest whole number, halves away from zero (2.5 -> 3,
// -2.5 -> -3), on the float as it stands. A value that is not a number becomes 0; one beyond the
// integer range becomes that range's end.
engine::Vector3Int ChangeVector3Int(engine::Vector3 vector);

// True when attackRange >= the grid distance between the two positions' cells.
bool IsCanAttackPossible(engine::Vector3 firstPos, engine::Vector3 secondPos, float attackRange);

// Both run several times per unit per frame, so they are defined here, inline.
namespace detail {
// std::round's result as an int. Below 2^23 a float's whole part truncates exactly and its fraction
// is exact, so the halves are decided without a library call; larger values are whole already.
inline int RoundHalfAwaySlow(float v) {
    if (!(v == v)) return 0;  // NaN
    float r = std::round(v);  // halves away from zero
    if (r >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
inline int RoundHalfAway(float v) {
    if (!(std::fabs(v) < 8388608.0f)) return RoundHalfAwaySlow(v);
    int whole = static_cast<int>(v);
    float fraction = v - static_cast<float>(whole);
    return fraction >= 0.5f ? whole + 1 : (fraction <= -0.5f ? whole - 1 : whole);
}
}  // namespace detail

inline engine::Vector3Int ChangeVector3Int(engine::Vector3 vector) {
    return {detail::RoundHalfAway(vector.x), detail::RoundHalfAway(vector.y), detail::RoundHalfAway(vector.z)};
}

inline bool IsCanAttackPossible(engine::Vector3 firstPos, engine::Vector3 secondPos, float attackRange) {
    engine::Vector3Int a = ChangeVector3Int(firstPos), b = ChangeVector3Int(secondPos);
    long long distance = std::llabs(static_cast<long long>(a.x) - b.x) + std::llabs(static_cast<long long>(a.y) - b.y);
    return attackRange >= static_cast<float>(distance);
}

// Both hits everything; Air only Air targets; Ground only Ground targets; any other kind nothing.
bool CheckEnemyMoveType(AttackType attackType, MoveType enemyMoveType);

// The cells of the skill's area (its row's RangeType at the card's level) around the aimed tile or
// unit (else the request's position), in the order callers meet them; All is every board cell in
// the board's tile order; an unknown kind, a card without a skill row or no board gives nothing.
std::vector<engine::Vector3> GetVector3WithRangeType(const SkillTargetRequest& skillData);
// The same for an area kind given as its stored number, around a centre cell.
void AppendRangeCells(std::vector<engine::Vector3>& list, int rangeType, engine::Vector3Int center);

// Appends the centre and, for d = 1..rangeCount, the four straight and the four diagonal cells at
// distance d: (+d,0), (-d,0), (0,+d), (0,-d), (+d,+d), (-d,+d), (+d,-d), (-d,-d).
void SetCrossAndDiagonal(std::vector<engine::Vector3>& list, engine::Vector3 centerPos, int rangeCount);

// The cells of an attack range, centre excluded: the straight lines out to attackRange, then the
// diagonals out to attackRange - 1. Nothing for attackRange <= 0.
std::vector<engine::Vector3> GetVector3WithAttackRange(engine::Vector3 centerPos, int attackRange);

// Where an overlay over `target` goes on the interface rectangle `parent`: the target's world
// position lowered by `height`, seen through the main camera, then the point of `parent`'s plane
// under that screen point as `camera` sees it (RectTransformUtility). The zero vector when there is
// no such point (no main camera, no target or parent, or the plane cannot be reached).
engine::Vector3 GetPositionToWorldPos(engine::GameObject* target, float height, engine::Camera* camera,
                                      engine::RectTransform* parent);

}  // namespace ExtensionComponents
