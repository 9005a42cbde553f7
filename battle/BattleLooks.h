// The look of a battle's board by map family: the backdrop picture (a picture of the TileMap
// bundle, named by the flow: a stage's "background_name", "Versus", "Endless", "Dungeon_<theme>")
// and the tint of its path tiles. The chapter material ("_StageMaterials") is what chapter 2 wears
// over chapter 1's boards: its own backdrop ("Cool" before the name) and its own path tint.
#pragma once
#include <string>

#include "engine/Vector.h"

namespace BattleLooks {

inline constexpr const char* CHAPTER_MATERIAL_PREFIX = "Cool";

// The backdrop a flow's background name shows, with the chapter material on or off.
std::string Backdrop(const std::string& backgroundName, bool chapterMaterial);
// The path tint of a backdrop's family (white for a name of no known family).
engine::Color PathTint(const std::string& backdrop);
// Tints the board's path layers ("Way", "EnemyWay") of the loaded map, keeping their alpha.
void TintPath(engine::Color tint);

}  // namespace BattleLooks
