/*
 * Finds the cheapest route between two cells of a tile map. Assign measures the map's bounds, lays
 * the walkable flags over them and then notes whether the map changed; FindPath works on that
 * grid, so a map must be assigned first. Cells are handled as indexes into flat arrays, and the
 * open list is a heap in which outdated entries stay until they are popped.
 */
#include "units/PathBoard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using engine::Vector3Int;

namespace {
// One step costs 10 but lowers the estimate by at most 1, so f grows by at least 9 per step. That
// is why an expanded cell can never be reached more cheaply later.
constexpr int kStepCost = 10;
constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

int Manhattan(Vector3Int a, Vector3Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
}  // namespace

void PathBoard::BeginAssign() {
    mAnyCell = false;
    mMinX = mMinY = 0;
    mWidth = mHeight = 0;
}

// Widens the box just enough to hold the cell. (2, 3) followed by (0, 5) gives a minimum of (0, 3)
// and a size of 3 by 3.
void PathBoard::Grow(Vector3Int cell) {
    if (!mAnyCell) {
        mAnyCell = true;
        mMinX = cell.x;
        mMinY = cell.y;
        mWidth = mHeight = 1;
        return;
    }
    int maxX = std::max(mMinX + mWidth - 1, cell.x), maxY = std::max(mMinY + mHeight - 1, cell.y);
    mMinX = std::min(mMinX, cell.x);
    mMinY = std::min(mMinY, cell.y);
    mWidth = maxX - mMinX + 1;
    mHeight = maxY - mMinY + 1;
}

void PathBoard::EndBounds() {
    // One cell of margin: a walker may start just beside the board's cells.
    if (mAnyCell) {
        mMinX -= 1;
        mMinY -= 1;
        mWidth += 2;
        mHeight += 2;
    }
    auto size = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    // All flags are reset, so a cell that left the map or was closed does not stay walkable.
    mWalkable.assign(size, 0);
    // At an unchanged size the old records stay, even if the box has moved: their stamps belong to
    // earlier searches and are ignored.
    if (mRecords.size() != size) {
        mRecords.assign(size, Record{});
        mGeneration = 0;
    }
    // Each cell enters the open list once and is improved at most three more times.
    mOpen.reserve(size * 4 + 1);
}

void PathBoard::EndAssign() {
    uint64_t print = 1469598103934665603ull;
    auto mix = [&print](uint64_t v) { print = (print ^ v) * 1099511628211ull; };
    mix(static_cast<uint32_t>(mMinX));
    mix(static_cast<uint32_t>(mMinY));
    mix(static_cast<uint32_t>(mWidth));
    mix(static_cast<uint32_t>(mHeight));
    for (uint8_t w : mWalkable) mix(w);
    // Bounds and flags are folded into one number; when it differs from the last one, the map has
    // changed and an unreachable target may be logged again.
    if (print != mMapPrint) mNoPathLogged = false;
    mMapPrint = print;
}

int PathBoard::Index(Vector3Int cell) const {
    int x = cell.x - mMinX, y = cell.y - mMinY;
    // Tested before the index is computed, because an x outside the row would otherwise land on a
    // cell of a neighbouring row.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return -1;
    return y * mWidth + x;
}

// The reverse of Index: with minimum (-1, 2) and width 5, cell (0, 3) has index 6, and 6 leads
// back to (0, 3).
Vector3Int PathBoard::CellAt(int index) const { return {mMinX + index % mWidth, mMinY + index / mWidth, 0}; }

bool PathBoard::IsWalkable(Vector3Int cell) const {
    int i = Index({cell.x, cell.y, 0});
    return i >= 0 && mWalkable[static_cast<std::size_t>(i)] != 0;
}

bool PathBoard::FirstNoPathOfThisMap() {
    if (mNoPathLogged) return false;
    mNoPathLogged = true;
    return true;
}

bool PathBoard::Before(const OpenEntry& a, const OpenEntry& b) {
    return a.f != b.f ? a.f < b.f : a.order < b.order;
}

void PathBoard::PushOpen(OpenEntry entry) {
    mOpen.push_back(entry);
    // The standard heap keeps its largest element on top, so the arguments are swapped to bring
    // the smallest f up. PopOpen must use the same order.
    std::push_heap(mOpen.begin(), mOpen.end(), [](const OpenEntry& a, const OpenEntry& b) { return Before(b, a); });
}

PathBoard::OpenEntry PathBoard::PopOpen() {
    std::pop_heap(mOpen.begin(), mOpen.end(), [](const OpenEntry& a, const OpenEntry& b) { return Before(b, a); });
    OpenEntry top = mOpen.back();
    mOpen.pop_back();
    return top;
}

bool PathBoard::FindPath(Vector3Int start, Vector3Int end, std::vector<Vector3Int>& out) {
    out.clear();
    mLastExpanded = 0;
    start.z = end.z = 0;
    if (start == end) {
        out.push_back(end);
        return true;
    }
    int startIndex = Index(start);
    // A start outside the grid has no record to search from: the route stays empty.
    if (startIndex < 0) return false;

    if (++mGeneration == 0) {  // the stamps wrapped: forget every record once
        std::fill(mRecords.begin(), mRecords.end(), Record{});
        // Zero is the stamp of an unused record, so no search may run under it.
        mGeneration = 1;
    }
    const uint32_t generation = mGeneration;
    mOpen.clear();
    uint32_t order = 0;

    Record& first = mRecords[static_cast<std::size_t>(startIndex)];
    first = {generation, 0, order++, 0, Manhattan(start, end), startIndex};
    PushOpen({first.f, first.order, startIndex});

    // An end outside the grid gets -1, which no popped cell matches; the search then runs dry and
    // the nearest cell is used.
    const int endIndex = Index(end);
    int nearest = startIndex, nearestH = std::numeric_limits<int>::max();
    bool found = false;
    while (!mOpen.empty()) {
        OpenEntry pick = PopOpen();
        Record& current = mRecords[static_cast<std::size_t>(pick.cell)];
        if (current.closed == generation || pick.f != current.f) continue;  // stale: improved since
        current.closed = generation;
        ++mLastExpanded;
        Vector3Int cell = CellAt(pick.cell);
        int h = Manhattan(cell, end);
        if (h < nearestH) {
            nearestH = h;
            nearest = pick.cell;
        }
        if (pick.cell == endIndex) {
            found = true;
            break;
        }
        for (const auto& d : kDirections) {
            Vector3Int next{cell.x + d[0], cell.y + d[1], 0};
            int ni = Index(next);
            // The end has to be walkable too, or it is never reached.
            if (ni < 0 || !mWalkable[static_cast<std::size_t>(ni)]) continue;
            Record& r = mRecords[static_cast<std::size_t>(ni)];
            int g = current.g + kStepCost;
            if (r.stamp == generation) {
                if (r.closed == generation || g >= r.g) continue;
                r.g = g;
                r.f = g + Manhattan(next, end);
                r.next = pick.cell;
                // The cell keeps its place in the open list: its entry order stays.
                PushOpen({r.f, r.order, ni});
                continue;
            }
            // On the way from (0, 0) to (3, 0), cell (1, 0) gets g 10 and f 12, as two cells
            // remain.
            r = {generation, 0, order++, g, g + Manhattan(next, end), pick.cell};
            PushOpen({r.f, r.order, ni});
        }
    }

    int target = found ? endIndex : nearest;
    // The links run from the target back to the start, which is left out itself, so the list is
    // built backwards and then reversed. If no reached cell is nearer than the start, it stays
    // empty.
    for (int i = target; i != startIndex; i = mRecords[static_cast<std::size_t>(i)].next) out.push_back(CellAt(i));
    std::reverse(out.begin(), out.end());
    return found;
}
