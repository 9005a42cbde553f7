#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/Random.h"
#include "units/PathBoard.h"

using engine::Vector3Int;
using Cells = std::vector<Vector3Int>;
using Tiles = std::map<Vector3Int, bool>;

namespace {

Tiles Block(int width, int height) {
    Tiles tiles;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) tiles[{x, y, 0}] = true;
    return tiles;
}

// The search as plain lists, expanding every reachable cell before reading the route: the slow
// form whose result the board's search must give.
struct ListSearch {
    struct Point {
        int f, g, h;
        Vector3Int next;
    };
    static bool Walkable(const Tiles& tiles, Vector3Int c) {
        auto it = tiles.find(c);
        return it != tiles.end() && it->second;
    }
    static bool Find(const Tiles& tiles, Vector3Int start, Vector3Int end, Cells& out) {
        out.clear();
        std::map<Vector3Int, Point> points;
        Cells open{start}, closed;
        points[start] = {std::abs(end.x - start.x) + std::abs(end.y - start.y), 0, 0, start};
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        while (!open.empty()) {
            std::size_t pick = 0;
            for (std::size_t i = 1; i < open.size(); ++i)
                if (points[open[i]].f < points[open[pick]].f) pick = i;
            Vector3Int c = open[pick];
            open.erase(open.begin() + static_cast<long>(pick));
            closed.push_back(c);
            for (auto& d : dirs) {
                Vector3Int n{c.x + d[0], c.y + d[1], 0};
                if (!Walkable(tiles, n) || std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
                int g = points[c].g + 10;
                int h = std::abs(end.x - n.x) + std::abs(end.y - n.y);
                if (std::find(open.begin(), open.end(), n) != open.end()) {
                    if (g < points[n].g) points[n] = {g + h, g, h, c};
                } else {
                    points[n] = {g + h, g, h, c};
                    open.push_back(n);
                }
            }
        }
        if (!points.count(end)) return false;
        for (Vector3Int c = end;; c = points[c].next) {
            out.push_back(c);
            if (points[c].next == start) break;
            if (c == start) break;
        }
        std::reverse(out.begin(), out.end());
        return true;
    }
};

}  // namespace

TEST(PathBoard, OnOpenGroundTheRouteRunsAlongXFirst) {
    PathBoard board;
    board.Assign(Block(3, 3));
    Cells path;
    ASSERT_TRUE(board.FindPath({0, 0, 0}, {2, 2, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}));
    ASSERT_TRUE(board.FindPath({2, 2, 0}, {0, 0, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}}));
    // Standing on the target: the target alone.
    ASSERT_TRUE(board.FindPath({1, 1, 0}, {1, 1, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 1, 0}}));
}

TEST(PathBoard, NeverEntersACellThatIsFalseOrMissingEvenWhenItIsTheOnlyShortWay) {
    // A U: the straight way from (0,0) to (2,0) is walled by a build cell and by a missing cell.
    for (bool asFalse : {true, false}) {
        Tiles tiles = Block(3, 3);
        if (asFalse)
            tiles[{1, 0, 0}] = false, tiles[{1, 1, 0}] = false;
        else
            tiles.erase({1, 0, 0}), tiles.erase({1, 1, 0});
        PathBoard board;
        board.Assign(tiles);
        Cells path;
        ASSERT_TRUE(board.FindPath({0, 0, 0}, {2, 0, 0}, path)) << asFalse;
        EXPECT_EQ(path, (Cells{{0, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}})) << asFalse;
    }
}

TEST(PathBoard, TheStartNeedsNoWalkableEntry) {
    Tiles tiles = Block(3, 1);
    tiles[{0, 0, 0}] = false;
    PathBoard board;
    board.Assign(tiles);
    Cells path;
    ASSERT_TRUE(board.FindPath({0, 0, 0}, {2, 0, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 0, 0}, {2, 0, 0}}));
    // A start just off the board's cells still finds its way on.
    ASSERT_TRUE(board.FindPath({1, -1, 0}, {2, 0, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 0, 0}, {2, 0, 0}}));
}

TEST(PathBoard, AnUnreachableTargetLeadsToTheReachedCellNearestIt) {
    // Two islands: x 0..1 and x 3..4, a gap at x 2.
    Tiles tiles;
    for (int x : {0, 1, 3, 4})
        for (int y = 0; y < 2; ++y) tiles[{x, y, 0}] = true;
    PathBoard board;
    board.Assign(tiles);
    Cells path;
    EXPECT_FALSE(board.FindPath({0, 0, 0}, {4, 1, 0}, path));
    EXPECT_EQ(path, (Cells{{1, 0, 0}, {1, 1, 0}}));  // (1, 1) is 3 cells from the target
    // A target that is a wall, beside the start: nowhere nearer, so nothing to walk.
    tiles[{1, 0, 0}] = false;
    board.Assign(tiles);
    EXPECT_FALSE(board.FindPath({1, 1, 0}, {1, 0, 0}, path));
    EXPECT_TRUE(path.empty());
    // A start off the grid altogether.
    EXPECT_FALSE(board.FindPath({40, 40, 0}, {0, 0, 0}, path));
    EXPECT_TRUE(path.empty());
}

TEST(PathBoard, TheNoPathNoticeComesOncePerMap) {
    PathBoard board;
    board.Assign(Block(2, 2));
    EXPECT_TRUE(board.FirstNoPathOfThisMap());
    EXPECT_FALSE(board.FirstNoPathOfThisMap());
    board.Assign(Block(2, 2));  // read again before the next search: still the same map
    EXPECT_FALSE(board.FirstNoPathOfThisMap());
    board.Assign(Block(3, 2));
    EXPECT_TRUE(board.FirstNoPathOfThisMap());
}

// Stopping once the target is expanded must give exactly the route of a search that expands
// every reachable cell, ties and all; so must reusing the buffers across many searches.
TEST(PathBoard, StoppingAtTheTargetGivesTheRouteOfTheFullSearchOnRandomMaps) {
    engine::RandomGenerator random(7);
    PathBoard board;
    int compared = 0, unreachable = 0;
    for (int map = 0; map < 60; ++map) {
        int width = random.Range(2, 12), height = random.Range(2, 14);
        Tiles tiles;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                int roll = random.Range(0, 10);
                if (roll < 6) tiles[{x, y, 0}] = true;
                else if (roll < 8) tiles[{x, y, 0}] = false;
            }
        board.Assign(tiles);
        for (int trial = 0; trial < 12; ++trial) {
            Vector3Int start{random.Range(0, width), random.Range(0, height), 0};
            Vector3Int end{random.Range(0, width), random.Range(0, height), 0};
            Cells expected, got;
            bool reachable = ListSearch::Find(tiles, start, end, expected);
            bool found = board.FindPath(start, end, got);
            ASSERT_EQ(found, reachable) << "map " << map << " trial " << trial;
            if (reachable) {
                ASSERT_EQ(got, expected) << "map " << map << " trial " << trial;
                ++compared;
            } else {
                ++unreachable;
            }
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(unreachable, 10);
}
