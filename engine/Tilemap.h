// One layer of named tiles on integer cells (a battle map's ground, roads, decorations). Cells map
// to the world through the object's position and the cell size; a cell's world point is its
// lower-left corner, its centre half a cell further. The layer's colour tints every tile of it
// (each tile's own look times the colour); a layer of alpha 0 draws nothing but keeps its tiles.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

struct BoundsInt {
    Vector3Int min;
    Vector3Int size;  // zero when there is no tile
    Vector3Int Max() const { return min + size; }  // exclusive
    bool Contains(Vector3Int c) const {
        return c.x >= min.x && c.y >= min.y && c.x < min.x + size.x && c.y < min.y + size.y;
    }
};

class Tilemap : public Component {
public:
    Vector3 cellSize{1, 1, 0};
    Color color = Color::White();

    // An empty name clears the cell.
    void SetTile(Vector3Int cell, const std::string& tile);
    // The tile's name, or empty when the cell has none.
    std::string GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return mTiles.count(cell) > 0; }
    void ClearAllTiles() { mTiles.clear(); }
    std::size_t TileCount() const { return mTiles.size(); }
    // Cells with a tile, ordered by y then x.
    std::vector<Vector3Int> UsedCells() const;
    // The smallest box holding every tile (z size 1 when there are tiles).
    BoundsInt CellBounds() const;

    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;

private:
    std::unordered_map<Vector3Int, std::string> mTiles;
};

}  // namespace engine
