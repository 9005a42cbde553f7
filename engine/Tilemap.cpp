/*
 * Stores a layer's tiles in a hash map and converts between cells and world points. SetTile erases
 * the entry when given an empty name, so the map holds filled cells only and the bounds and cell
 * list come straight from it. CellToWorld applies cell size, lossy scale and position in that
 * order, and WorldToCell undoes them for x and y.
 */
#include "engine/Tilemap.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Tilemap::SetTile(Vector3Int cell, const std::string& tile) {
    if (tile.empty())
        mTiles.erase(cell);
    else
        mTiles[cell] = tile;
}

std::string Tilemap::GetTile(Vector3Int cell) const {
    auto it = mTiles.find(cell);
    return it == mTiles.end() ? std::string() : it->second;
}

std::vector<Vector3Int> Tilemap::UsedCells() const {
    std::vector<Vector3Int> cells;
    for (auto& [cell, tile] : mTiles) cells.push_back(cell);
    // The hash map's order is unspecified; sorting by z, y, then x makes the result repeatable.
    std::sort(cells.begin(), cells.end(), [](Vector3Int a, Vector3Int b) {
        return a.z != b.z ? a.z < b.z : a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return cells;
}

BoundsInt Tilemap::CellBounds() const {
    if (mTiles.empty()) return {};
    Vector3Int lo = mTiles.begin()->first, hi = lo;
    for (auto& [c, tile] : mTiles) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // Both ends count: cells from x 2 to 5 give a size of 4.
    return {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1}};
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    Vector3 local{cell.x * cellSize.x, cell.y * cellSize.y, cell.z * cellSize.z};
    return transform().Position() + local.Scaled(transform().LossyScale());
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    Vector3 half = Vector3{cellSize.x / 2, cellSize.y / 2, 0}.Scaled(transform().LossyScale());
    return CellToWorld(cell) + half;
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    Vector3 s = transform().LossyScale();
    Vector3 d = world - transform().Position();
    auto cellOf = [](float distance, float scale, float size) {
        // floor, unlike a plain cast, puts -0.5 in cell -1 instead of 0. A zero unit gives cell 0
        // rather than a division by zero.
        float unit = scale * size;
        return unit == 0 ? 0 : static_cast<int>(std::floor(distance / unit));
    };
    return {cellOf(d.x, s.x, cellSize.x), cellOf(d.y, s.y, cellSize.y), 0};
}

}  // namespace engine
