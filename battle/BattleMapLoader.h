// Loads a battle map from the "TileMap" bundle into the battle scene (it stands for loading the
// map's scene additively): on a later frame it builds a root named as the map, at (-0.5, -0.5) so
// that cell centres are the whole-number world positions, with one Tilemap child per layer ("Way",
// "Create" (the build layer, empty, with its blinking animator), "Point", "CanSideCreateArea" and,
// when the map has them, "EnemyWay", "EnemyPoint", "EnemyCreateArea", "EnemyPosition"), a child
// named by the map's theme, the tutorial's places ("TutorialPos", battle/TutorialPlaces.h), the board (TileMapManager, unless the scene has one) and the map's
// reader (TileMapInfo), which reads the layers as the tree comes alive.
//
// A map that is missing or malformed fails the load with one error naming the file (and line);
// nothing of it is built.
#pragma once
#include <memory>
#include <string>

#include "battle/BattleMapFile.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class BattleMapLoad : public engine::AsyncOperation {
public:
    bool succeeded = false;
    engine::Ref<engine::GameObject> root;
    std::string error;  // why it failed
};

class BattleMapLoader {
public:
    static std::shared_ptr<BattleMapLoad> LoadAsync(const std::string& mapName);
    // Builds a read map at once (the loader's second half; tests and tools).
    static engine::GameObjectPtr Build(const BattleMapData& map);
};
