// The shipped battle maps against the rules the battles rely on (assets/bundles/TileMap/README.md):
// every map any table row or the game itself names parses, has one shaman, spawn cells reachable
// over the path, fixed-monster cells where monsters and animals meet and room for the bosses, an
// arena whose halves are apart with the opponent AI's fixed cells on its own half, and the lesson
// cells of the first board.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "battle/BattleMapFile.h"
#include "data/DataManager.h"
#include "engine/Files.h"

using engine::Vector3Int;

namespace {
// Built from the source directory given at compile time, so the tests find the maps whatever
// directory they are run from.
const std::filesystem::path kMaps = std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/TileMap";

// Gathered per map over all the rows that name it. users serves the failure messages; being a
// sorted set, its first entry is the alphabetically first user, not the first one found.
struct Need {
    int bosses = 0;  // fixed-monster cells a reverse-rule row needs for its bosses
    std::set<std::string> users;
};

// Every map a row of the sample tables or the game names, with what the reverse-rule rows need.
std::map<std::string, Need> NamedMaps() {
    std::map<std::string, Need> maps;
    // operator[] creates the entry with bosses at 0, so a map that only stages name has to hold no
    // boss cells.
    for (auto& [id, stage] : DataManager::AllStages()) maps[stage.ResourceMap].users.insert("stage " + std::to_string(id));
    for (auto& [id, stage] : DataManager::PVP_Stages()) maps[stage.ResourceMap].users.insert("arena " + std::to_string(id));
    maps["InfiniteWaveBattleMap"].users.insert("endless wave");
    for (auto& [id, reverse] : DataManager::AllReverses()) {
        // A reverse row reaches its map through its stage. One without a stage is reported as a
        // failure and skipped, so the remaining rows are still gathered.
        const StageProto* stage = reverse.StageProto();
        if (!stage) {
            ADD_FAILURE() << "reverse " << id << " plays on no stage";
            continue;
        }
        const ReverseMonsterGroupProto* group = DataManager::ReverseMonsterGroups().Find(reverse.MonsterGroup);
        // A list whose first id is not positive counts as no bosses: {0} gives 0 and {5, 6} gives
        // 2. A missing group gives 0 as well.
        int bosses = group && !group->BossIDs.empty() && group->BossIDs[0] > 0 ? static_cast<int>(group->BossIDs.size()) : 0;
        Need& need = maps[stage->ResourceMap];
        // The largest need counts, not the sum: rows with 2 and 3 bosses on one map ask for 3
        // cells.
        need.bosses = std::max(need.bosses, bosses);
        need.users.insert("reverse " + std::to_string(id));
    }
    int dungeonBosses = 0;
    // Only dungeons with no positive TileCount count here. Their longest boss list is then asked
    // of each of the ten dungeon maps.
    for (auto& [id, dungeon] : DataManager::DailyDungeons())
        if (dungeon.TileCount <= 0) dungeonBosses = std::max(dungeonBosses, static_cast<int>(dungeon.BossIds.size()));
    for (int n = 1; n <= 10; ++n) {
        Need& need = maps["DailyDungeon_" + std::to_string(n)];
        need.bosses = std::max(need.bosses, dungeonBosses);
        need.users.insert("daily dungeon");
    }
    return maps;
}

// A layer the map lacks gives an empty set and no failure, so a caller that needs cells there must
// check for that itself. With no tile name, all tiles of the layer are taken.
std::set<Vector3Int> CellsOf(const BattleMapData& map, const char* layer, const char* tile = nullptr) {
    std::set<Vector3Int> cells;
    if (const BattleMapLayer* l = map.Layer(layer))
        for (auto& [cell, name] : l->tiles)
            if (!tile || name == tile) cells.insert(cell);
    return cells;
}

// Cells reachable from `from` over `walkable`, four neighbours a step.
std::set<Vector3Int> Reach(Vector3Int from, const std::set<Vector3Int>& walkable) {
    // The start is in the result even if it is not walkable, which is why CheckSide tests the
    // shaman's cell against the path separately.
    std::set<Vector3Int> seen{from};
    std::deque<Vector3Int> open{from};
    while (!open.empty()) {
        Vector3Int c = open.front();
        open.pop_front();
        for (Vector3Int d : {Vector3Int{1, 0, 0}, Vector3Int{-1, 0, 0}, Vector3Int{0, 1, 0}, Vector3Int{0, -1, 0}}) {
            Vector3Int n = c + d;
            // insert reports whether the cell is new, so a cell is queued once and the search ends
            // even on a path that loops.
            if (walkable.count(n) && seen.insert(n).second) open.push_back(n);
        }
    }
    return seen;
}

// Diagonals do not count, nor does the cell itself: (0, 0) touches (1, 0) but not (1, 1).
bool TouchesAny(Vector3Int c, const std::set<Vector3Int>& cells) {
    for (Vector3Int d : {Vector3Int{1, 0, 0}, Vector3Int{-1, 0, 0}, Vector3Int{0, 1, 0}, Vector3Int{0, -1, 0}})
        if (cells.count(c + d)) return true;
    return false;
}

// One shaman on the path and every wave cell on the path, connected to it; the shaman's cell.
void CheckSide(const BattleMapData& map, const char* pathLayer, const char* pointLayer, const std::string& where) {
    std::set<Vector3Int> path = CellsOf(map, pathLayer);
    std::set<Vector3Int> shamans = CellsOf(map, pointLayer, "SummonLeft");
    // Either facing counts as a shaman, so one SummonLeft and one SummonRight on different cells
    // make two and fail the check.
    for (auto c : CellsOf(map, pointLayer, "SummonRight")) shamans.insert(c);
    // Fatal because the next line reads the first element, which an empty set does not have. It
    // leaves only CheckSide; the calling test goes on with its next map.
    ASSERT_EQ(shamans.size(), 1u) << where << ": one shaman tile on " << pointLayer;
    Vector3Int shaman = *shamans.begin();
    EXPECT_TRUE(path.count(shaman)) << where << ": the shaman stands on the path";
    // Steps work both ways, so a cell reached from the shaman can also reach the shaman. A wave
    // cell off the path is never reached, so one lookup covers both faults.
    std::set<Vector3Int> reached = Reach(shaman, path);
    for (const char* wave : {"Wave_1", "Wave_2", "Wave_3"}) {
        auto cells = CellsOf(map, pointLayer, wave);
        EXPECT_FALSE(cells.empty()) << where << ": no " << wave << " cell on " << pointLayer;
        for (Vector3Int c : cells)
            EXPECT_TRUE(reached.count(c)) << where << ": " << wave << " (" << c.x << ", " << c.y
                                          << ") is not on the path or not connected to the shaman";
    }
}
}  // namespace

class MapData : public ::testing::Test {
protected:
    // Loads the tables once for the whole suite; NamedMaps reads them from DataManager's static
    // state.
    static void SetUpTestSuite() {
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok);
    }
    // A missing or unparsable file is a non-fatal failure and an empty result, so a loop over the
    // maps can skip it and still report the others.
    static std::optional<BattleMapData> Read(const std::string& name) {
        auto text = engine::ReadFile(kMaps / (name + ".txt"));
        if (!text) {
            ADD_FAILURE() << name << ": no such map file";
            return std::nullopt;
        }
        std::string error;
        auto map = ParseBattleMap(*text, name + ".txt", error);
        if (!map) ADD_FAILURE() << error;
        // A wrong name inside the file fails the test, but the map is still returned and its cells
        // get checked.
        if (map) EXPECT_EQ(map->name, name) << "the map line names the file";
        return map;
    }
};

TEST_F(MapData, EveryNamedMapParsesWithOneShamanAndReachableSpawnCells) {
    auto maps = NamedMaps();
    // Keeps the loop from passing on nearly empty tables: the ten dungeon maps and the endless one
    // make only 11, so at least seven more must come from the rows.
    EXPECT_GE(maps.size(), 18u);
    for (auto& [name, need] : maps) {
        auto map = Read(name);
        if (!map) continue;
        // users is never empty here, as NamedMaps adds a user to each entry it creates.
        std::string where = name + " (" + *need.users.begin() + ")";
        CheckSide(*map, "Way", "Point", where);
        EXPECT_TRUE(IsKnownMapTheme(map->theme)) << where << ": a theme the daily dungeon knows";
    }
}

TEST_F(MapData, FixedMonsterCellsAreSideCellsBesideThePathWithRoomForTheBosses) {
    for (auto& [name, need] : NamedMaps()) {
        auto map = Read(name);
        if (!map) continue;
        std::set<Vector3Int> fixed = CellsOf(*map, "EnemyPosition");
        std::set<Vector3Int> side = CellsOf(*map, "CanSideCreateArea"), path = CellsOf(*map, "Way");
        // Both conditions hold for each fixed cell: it lies in the side area and has a path cell
        // directly next to it. A map without fixed cells passes this loop and fails below only if
        // bosses need room.
        for (Vector3Int c : fixed) {
            EXPECT_TRUE(side.count(c)) << name << ": fixed cell (" << c.x << ", " << c.y << ") is no side cell";
            EXPECT_TRUE(TouchesAny(c, path)) << name << ": fixed cell (" << c.x << ", " << c.y << ") touches no path cell";
        }
        EXPECT_GE(static_cast<int>(fixed.size()), need.bosses)
            << name << ": " << need.bosses << " bosses need as many fixed-monster cells (" << *need.users.begin() << ")";
        if (need.bosses > 0) EXPECT_GT(fixed.size(), 0u) << name;
    }
}

TEST_F(MapData, TheArenaKeepsItsHalvesApartAndTheOpponentsFixedCellsOnItsHalf) {
    auto map = Read("PVPBattleMap");
    ASSERT_TRUE(map);
    // The opponent's half follows the same rules as the player's, only on its own path and point
    // layers.
    CheckSide(*map, "EnemyWay", "EnemyPoint", "PVPBattleMap opponent");
    std::set<Vector3Int> mine, theirs;
    for (const char* l : {"Way", "CanSideCreateArea", "Point"})
        for (auto c : CellsOf(*map, l)) mine.insert(c);
    for (const char* l : {"EnemyWay", "EnemyCreateArea", "EnemyPoint"})
        for (auto c : CellsOf(*map, l)) theirs.insert(c);
    // Each half is the union of its three layers, so this also catches, for example, a player's
    // side cell lying on the opponent's path.
    for (auto c : mine) EXPECT_FALSE(theirs.count(c)) << "(" << c.x << ", " << c.y << ") lies on both halves";
    std::set<Vector3Int> enemySide = CellsOf(*map, "EnemyCreateArea"), enemyWay = CellsOf(*map, "EnemyWay");
    // These cells are spelled out here, so a change to the opponent's fixed cells or to the arena
    // has to be matched in this list and the next.
    for (Vector3Int c : {Vector3Int{-2, 3, 0}, {-2, 4, 0}, {-2, 5, 0}, {0, 3, 0}, {0, 4, 0}, {1, 3, 0}, {1, 4, 0}})
        EXPECT_TRUE(enemySide.count(c)) << "the AI's side cell (" << c.x << ", " << c.y << ")";
    for (Vector3Int c : {Vector3Int{-1, 5, 0}, {2, 4, 0}})
        EXPECT_TRUE(enemyWay.count(c)) << "the AI's path cell (" << c.x << ", " << c.y << ")";
}

TEST_F(MapData, TheFirstBoardHasTheLessonCells) {
    auto map = Read("Stage_Cemetery");
    ASSERT_TRUE(map);
    std::set<Vector3Int> side = CellsOf(*map, "CanSideCreateArea"), path = CellsOf(*map, "Way");
    // Being in the side layer is not enough: the layers are separate sets and could overlap, so
    // the cell must also be absent from the path.
    for (Vector3Int c : {Vector3Int{0, -1, 0}, {0, 2, 0}, {0, 3, 0}})
        EXPECT_TRUE(side.count(c) && !path.count(c)) << "side cell (" << c.x << ", " << c.y << ")";
    for (Vector3Int c : {Vector3Int{0, 4, 0}, {1, 4, 0}}) EXPECT_TRUE(path.count(c)) << "path cell (" << c.x << ", " << c.y << ")";
}

TEST_F(MapData, EveryShippedMapFileParses) {
    int count = 0;
    // Goes by the directory instead of the tables, so a map that no row names is parsed too.
    // Subdirectories are not entered.
    for (auto& entry : std::filesystem::directory_iterator(kMaps))
        if (entry.path().extension() == ".txt") {
            ++count;
            // The stem drops ".txt", which Read appends again. The result is not needed, since
            // Read reports its own failures.
            Read(entry.path().stem().string());
        }
    // Without a lower bound an empty directory would pass, as the loop would have nothing to
    // check.
    EXPECT_GE(count, 17);
}
