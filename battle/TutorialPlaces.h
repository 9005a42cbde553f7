// The board cells the battle tutorial puts its summons and its skill on, and the scene objects the
// tutorial's hand points at there ("TutorialPos/<name>", made with every board): one table, so the
// lesson's highlight, its summon and its hand keep to one cell.
#pragma once
#include "engine/Vector.h"

namespace TutorialPlaces {

struct Place {
    const char* name;
    engine::Vector3Int cell;
};

inline constexpr const char* HOLDER = "TutorialPos";
inline constexpr Place ATTACKER{"CreateAttacker", {0, 2, 0}};
inline constexpr Place TANKER{"CreateTanker", {0, 4, 0}};
inline constexpr Place HELPER{"CreateHelper", {0, 3, 0}};
inline constexpr Place GROUND_SKILL{"UseGroundSkillCard", {1, 4, 0}};
inline constexpr Place ALL[] = {ATTACKER, TANKER, HELPER, GROUND_SKILL};

// A cell's centre in the world.
inline engine::Vector3 Centre(engine::Vector3Int cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

}  // namespace TutorialPlaces
