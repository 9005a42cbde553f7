/*
 * Checks the routes walkers get on small boards, then the path search itself on the map files the
 * program ships. A walker is put on a cell, SetupTile runs one search, and the test compares the
 * resulting list of cells and whether the target was reached. The board comes from the map object
 * and the stopping rule differs with the battle type, so both are set up before the search. The
 * last test needs no battle: it parses each map and feeds its cells straight to PathBoard.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "UnitFixture.h"
#include "battle/BattleMapFile.h"
#include "units/MoveController.h"
#include "units/PathBoard.h"

using engine::Vector3Int;
using Cells = std::vector<Vector3Int>;

namespace {

class MoveControllerTest : public UnitTest {
protected:
    // A walker standing on `from`; its path finder searches toward `to` (or the shaman).
    MoveController* Walker(Vector3Int from) {
        auto o = engine::GameObject::Create("Walker");
        o->transform().localPosition = Cell(from);
        mWalkers.push_back(o);
        return o->AddComponent<MoveController>();
    }
    // Holds the walker objects for the length of the test, since Walker hands out only a raw
    // component pointer.
    std::vector<engine::GameObjectPtr> mWalkers;
};

// The 3 x 3 block, the shaman on (2, 2): the route runs along x first; a reverse-type battle walks
// onto the target cell, other battles stop on the cell before it.
TEST_F(MoveControllerTest, OnOpenGroundTheRouteRunsAlongXFirstAndStopsBeforeTheShamanOutsideReverseBattles) {
    // An empty `to` means the search without an argument, which heads for the shaman.
    struct Case {
        bool reverse;
        Vector3Int from;
        std::optional<Vector3Int> to;
        Cells expected;
    };
    // The last two cases start on the target: a reverse battle lists that one cell, another battle
    // lists nothing, and both still count as reaching it.
    const Case cases[] = {
        {true, {0, 0, 0}, Vector3Int{2, 2, 0}, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}},
        {true, {2, 2, 0}, Vector3Int{0, 0, 0}, {{1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}}},
        {false, {0, 0, 0}, std::nullopt, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}},
        {true, {1, 1, 0}, Vector3Int{1, 1, 0}, {{1, 1, 0}}},
        {false, {2, 2, 0}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<BattleInfoBase> record = c.reverse ? std::shared_ptr<BattleInfoBase>(ReverseRecord()) : StageRecord();
        // The board is built by hand here, so the reverse rule goes in twice, through the record
        // and through SetupTiles, with the same value.
        game->SetBattleInfo(record);
        auto tiles = std::make_shared<TileDictionary>();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) tiles->Add({x, y, 0}, true);
        auto none = std::make_shared<CellList>();
        map->SetupTiles({2, 2, 0}, none, tiles, none, none, none, none, c.reverse, none);
        auto shamanObject = engine::GameObject::Create("Shaman");
        shamanObject->transform().localPosition = {2, 2, 0};
        auto* fake = shamanObject->AddComponent<ShamanController>();
        BattleRosters::SetPlayerShaman(fake);
        MoveController* walker = Walker(c.from);
        if (c.to)
            walker->SetupTile(Cell(*c.to));
        else
            walker->SetupTile();
        EXPECT_EQ(walker->List_TotalPos(), c.expected) << "reverse " << c.reverse << " from " << c.from.x << "," << c.from.y;
        EXPECT_TRUE(walker->ReachesTarget());
    }
}

TEST_F(MoveControllerTest, ASecondSearchRefillsTheSameListAndAnUnreachableTargetIsLoggedOncePerMap) {
    Battle(StageRecord(), {"#.#",
                           "#.#",
                           "###",
                           "...",
                           "S.#"});
    MoveController* walker = Walker({0, 4, 0});
    walker->SetupTile(Cell({2, 4, 0}));
    // The address is kept, not a copy, so after the next search `held` shows the new route.
    std::vector<Vector3Int>* held = &walker->List_TotalPos();
    // The gap at x = 1 in the two top rows forces the way down to y = 2, across and up again; it
    // ends on (2, 3), one cell before the target.
    EXPECT_EQ(*held, (Cells{{0, 3, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 3, 0}}));
    uint32_t searches = walker->SearchCount();
    walker->SetupTile(Cell({0, 2, 0}));
    EXPECT_EQ(&walker->List_TotalPos(), held);
    EXPECT_EQ(*held, (Cells{{0, 3, 0}}));
    EXPECT_EQ(walker->SearchCount(), searches + 1);

    // The shaman's cell (0, 0) lies apart from the walker's ground: the way leads to the reached cell
    // nearest it and says so, with one error however many walkers try.
    engine::LogCapture log;
    walker->SetupTile();
    EXPECT_FALSE(walker->ReachesTarget());
    // The stop before the target does not apply here: (0, 2) is the nearest reachable cell to (0,
    // 0), and the route includes it.
    EXPECT_EQ(walker->List_TotalPos(), (Cells{{0, 3, 0}, {0, 2, 0}}));
    MoveController* other = Walker({2, 4, 0});
    other->SetupTile();
    EXPECT_FALSE(other->ReachesTarget());
    int errors = 0;
    for (auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(MoveControllerTest, TheOpponentsFinderWalksTheOpponentsBoardToItsShaman) {
    Battle(StageRecord(), {"S##"});
    auto enemy = std::make_shared<TileDictionary>();
    for (int y = 5; y <= 7; ++y) enemy->Add({0, y, 0}, true);
    map->SetDic_EnemyTiles(enemy);
    // No opponent shaman object is made in this test; its cell is given to the map alone.
    map->EnemySummonerPos = {0, 7, 0};
    auto o = engine::GameObject::Create("EnemyWalker");
    o->transform().localPosition = {0, 5, 0};
    auto* walker = o->AddComponent<EnemyMoveController>();
    walker->SetupTile();
    EXPECT_EQ(walker->List_TotalPos(), (Cells{{0, 6, 0}}));  // it stops before the opponent shaman
}

// Every spawn cell of every shipped map reaches its side's shaman, and the shaman's cell reaches
// every first-wave cell (the goals of the reverse rules).
TEST(SampleMaps, EverySpawnCellReachesItsShaman) {
    namespace fs = std::filesystem;
    int maps = 0, spawns = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/TileMap")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto data = ParseBattleMap(text.str(), entry.path().filename().string(), error);
        ASSERT_TRUE(data) << error;
        ++maps;
        for (auto [way, side, point] : {std::tuple{"Way", "CanSideCreateArea", "Point"},
                                        std::tuple{"EnemyWay", "EnemyCreateArea", "EnemyPoint"}}) {
            const BattleMapLayer* wayLayer = data->Layer(way);
            if (!wayLayer) continue;
            std::map<Vector3Int, bool> tiles;
            for (auto& [cell, name] : wayLayer->tiles) tiles[cell] = true;
            // Side cells are written after the way cells, so a cell in both layers ends up false,
            // not walkable.
            if (const BattleMapLayer* sideLayer = data->Layer(side))
                for (auto& [cell, name] : sideLayer->tiles) tiles[cell] = false;
            std::optional<Vector3Int> shamanCell;
            Cells starts, goals;
            if (const BattleMapLayer* points = data->Layer(point))
                for (auto& [cell, name] : points->tiles) {
                    if (name == "SummonLeft" || name == "SummonRight") shamanCell = cell;
                    // This is a prefix test, so Wave_1 cells land in both lists: as starts toward
                    // the shaman and as goals from it.
                    if (name.rfind("Wave_", 0) == 0) starts.push_back(cell);
                    if (name == "Wave_1") goals.push_back(cell);
                }
            ASSERT_TRUE(shamanCell) << data->name << " " << point;
            PathBoard board;
            board.Assign(tiles);
            Cells path;
            for (Vector3Int start : starts) {
                EXPECT_TRUE(board.FindPath(start, *shamanCell, path)) << data->name << " from " << start.x << "," << start.y;
                ++spawns;
            }
            for (Vector3Int goal : goals) EXPECT_TRUE(board.FindPath(*shamanCell, goal, path)) << data->name;
        }
    }
    // These lower bounds keep the test from passing when the folder holds too few maps or the
    // layers yield no spawn cells, as the loops would then check little or nothing.
    EXPECT_GE(maps, 10);
    EXPECT_GT(spawns, 20);
}

}  // namespace
