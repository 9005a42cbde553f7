/*
 * Derives a backdrop's name, finds the path tint by the start of that name and writes the tint to
 * the loaded map's path layers.
 */
#include "battle/BattleLooks.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Tilemap.h"

namespace BattleLooks {
namespace {
// The same families as the backdrops tools/assetgen draws.
constexpr std::pair<const char*, engine::Color> kTints[] = {
    {"CoolDungeon_", {0.68f, 0.80f, 0.96f, 1}},
    {"Dungeon_", {0.82f, 0.74f, 0.62f, 1}},
    {"CoolCemetery", {0.66f, 0.78f, 0.96f, 1}},
    {"Cemetery", {0.74f, 0.82f, 0.66f, 1}},
    {"SnowDesert", {0.90f, 0.95f, 1.00f, 1}},
    {"Desert", {0.98f, 0.86f, 0.62f, 1}},
    {"Jewel", {0.86f, 0.72f, 0.96f, 1}},
    {"Volcano", {0.96f, 0.64f, 0.50f, 1}},
    {"Versus", {0.80f, 0.74f, 0.96f, 1}},
    {"Endless", {0.64f, 0.82f, 0.94f, 1}},
};
}  // namespace

// An empty name stays empty instead of becoming a bare prefix.
std::string Backdrop(const std::string& backgroundName, bool chapterMaterial) {
    if (!chapterMaterial || backgroundName.empty()) return backgroundName;
    return CHAPTER_MATERIAL_PREFIX + backgroundName;
}

// Matches at the start of the name alone, so "CoolDungeon_Ice" does not match "Dungeon_" and the
// table's order does not matter.
engine::Color PathTint(const std::string& backdrop) {
    for (const auto& [start, tint] : kTints)
        if (backdrop.rfind(start, 0) == 0) return tint;
    return engine::Color::White();
}

// Needs the map in the scene; a missing layer is skipped. The colour is replaced, not multiplied,
// so repeated calls do not darken it.
void TintPath(engine::Color tint) {
    for (const char* layer : {"Way", "EnemyWay"}) {
        engine::GameObject* object = engine::GameObject::Find(layer);
        auto* map = object ? object->GetComponent<engine::Tilemap>() : nullptr;
        if (map) map->color = {tint.r, tint.g, tint.b, map->color.a};
    }
}

}  // namespace BattleLooks
