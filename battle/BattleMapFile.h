// A battle map file read into its layers (the format is described in
// assets/bundles/TileMap/README.md): the map's name, its theme, the cell bounds every layer shares
// and, per layer, the cells holding a tile with the tile's name, in reading order (x fastest, then
// y, both ascending). Reading checks the whole file first and answers nothing, with one message
// naming the file and line, when anything is wrong.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vector.h"

struct BattleMapLayer {
    std::string name;
    std::vector<std::pair<engine::Vector3Int, std::string>> tiles;
};

struct BattleMapData {
    std::string name;
    std::string theme;  // empty when the file has none
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<BattleMapLayer> layers;  // in file order

    const BattleMapLayer* Layer(const std::string& layerName) const;
};

// The layer names a map may hold and the themes it may name.
bool IsKnownMapLayer(const std::string& layerName);
bool IsKnownMapTheme(const std::string& theme);

// `fileName` names the file in the message ("Stage_Cemetery.txt: line 12: ...").
std::optional<BattleMapData> ParseBattleMap(const std::string& text, const std::string& fileName, std::string& error);
