// One battle board as the grid path finder sees it: its walkable cells in a dense grid over their
// bounding box, and the buffers of an A* search over that grid, kept from search to search.
//
// Each board (the player's, and the opponent's in a player-versus-player battle) has one of these;
// every walker of that board searches through it, so a search allocates nothing once the board's
// buffers have their size. Records are stamped with the search's generation instead of cleared.
//
// The search: every step costs 10, the estimate is the plain Manhattan distance in cells, the open
// cell of smallest f is expanded next and among equal f the one that entered the open list first;
// a neighbour's link is replaced only by a strictly cheaper one; neighbours are tried in the order
// (+1, 0), (-1, 0), (0, +1), (0, -1). The search stops once the target is expanded: an expanded
// cell's record never changes again, so the route is the one a search of every reachable cell
// would give. The start cell needs no walkable entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector.h"

class PathBoard {
public:
    // Reads the walkable map: pairs of (cell, walkable), as a map from cell to bool iterates.
    // Reading the same map again is cheap and keeps what was noted about it.
    template <typename Tiles>
    void Assign(const Tiles& tiles) {
        BeginAssign();
        for (const auto& [cell, walkable] : tiles) Grow(cell);
        EndBounds();
        for (const auto& [cell, walkable] : tiles)
            if (walkable) mWalkable[static_cast<std::size_t>(Index(cell))] = 1;
        EndAssign();
    }
    bool IsWalkable(engine::Vector3Int cell) const;

    // The cells to walk from `start` to `end`, the first after `start` first and `end` last (just
    // `end` when the two are one cell), into `out` (cleared first). When `end` cannot be reached,
    // `out` leads to the reached cell nearest to `end` (Manhattan, the first expanded among equals;
    // empty when that is the start) and the answer is false.
    bool FindPath(engine::Vector3Int start, engine::Vector3Int end, std::vector<engine::Vector3Int>& out);

    // True the first time it is asked for a map: callers log a board's unreachable target once,
    // not once per walker.
    bool FirstNoPathOfThisMap();

    // Cells expanded by the last search (tests and the bench).
    int LastExpandedCount() const { return mLastExpanded; }

private:
    struct Record {
        uint32_t stamp = 0;   // the search that made this record; older ones are no record
        uint32_t closed = 0;  // the search that expanded this cell
        uint32_t order = 0;   // when the cell entered the open list
        int g = 0, f = 0;
        int next = -1;        // the cell this one was reached from
    };
    struct OpenEntry {
        int f;
        uint32_t order;  // when the cell entered the open list: it keeps its place when improved
        int cell;
    };

    void BeginAssign();
    void Grow(engine::Vector3Int cell);
    void EndBounds();
    void EndAssign();
    int Index(engine::Vector3Int cell) const;  // -1 outside the grid
    engine::Vector3Int CellAt(int index) const;
    void PushOpen(OpenEntry entry);
    OpenEntry PopOpen();
    static bool Before(const OpenEntry& a, const OpenEntry& b);

    int mMinX = 0, mMinY = 0, mWidth = 0, mHeight = 0;
    bool mAnyCell = false;
    std::vector<uint8_t> mWalkable;
    std::vector<Record> mRecords;
    std::vector<OpenEntry> mOpen;  // a binary heap by (f, order)
    uint32_t mGeneration = 0;
    int mLastExpanded = 0;
    bool mNoPathLogged = false;
    uint64_t mMapPrint = 0;  // what the map looked like when mNoPathLogged was set
};
