/*
 * Checks the grid arithmetic of the battle: rounding positions to cells, reach, the cell lists of
 * skill areas and attack ranges, and placing an overlay over a unit. The first tests call the
 * functions with plain values. The SkillAreaTest cases need an engine, because their areas depend
 * on game objects, the sample tables or a board. Lists are compared element by element, so the
 * order of the cells is part of what is fixed here, not just the set.
 */
#include "battle/BattleGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../engine/EngineFixture.h"
#include "battle/TileMapManager.h"
#include "data/DataManager.h"
#include "engine/Canvas.h"
#include "engine/Rounding.h"

using engine::Vector3;
using engine::Vector3Int;
using ExtensionComponents::ChangeVector3Int;

namespace {
// Turns grid offsets into cells around c in the order given, with c's z throughout. These small
// whole numbers are exact as floats, so the tests can compare with plain equality.
std::vector<Vector3> Offsets(std::initializer_list<std::pair<int, int>> cells, Vector3Int c = {}) {
    std::vector<Vector3> out;
    for (auto [dx, dy] : cells)
        out.push_back({static_cast<float>(c.x + dx), static_cast<float>(c.y + dy), static_cast<float>(c.z)});
    return out;
}
std::vector<Vector3> Cells(int rangeType, Vector3Int c) {
    std::vector<Vector3> list;
    ExtensionComponents::AppendRangeCells(list, rangeType, c);
    return list;
}
bool Has(const std::vector<Vector3>& list, Vector3 v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

// The board rounds halves away from zero; the managers' range queries round them to the even
// neighbour. Both rules, side by side, on the values where they part.
TEST(BattleGeometry, CellsRoundHalvesAwayFromZeroWhereRangeQueriesRoundToEven) {
    struct Case {
        float value;
        int board;   // ChangeVector3Int
        int ranges;  // the managers' range query
    };
    // Of the halves, 1.5 is the one where the rules agree: its even neighbour 2 is also the one
    // away from zero. 2.4999998 lies just below a half and must not be lifted to 3.
    const Case cases[] = {{2.5f, 3, 2}, {-2.5f, -3, -2}, {0.5f, 1, 0}, {-0.5f, -1, 0}, {1.5f, 2, 2},
                          {0.49f, 0, 0}, {-0.4f, 0, 0}, {2.4999998f, 2, 2}, {3.0f, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeVector3Int({c.value, 0, 0}).x, c.board) << c.value;
        EXPECT_EQ(static_cast<int>(engine::RoundToEven(c.value)), c.ranges) << c.value;
    }
    EXPECT_EQ(ChangeVector3Int({2.5f, -2.5f, 0}), (Vector3Int{3, -3, 0}));
    EXPECT_EQ(ChangeVector3Int({-0.4f, 0.49f, 0}), (Vector3Int{0, 0, 0}));
    EXPECT_EQ(ChangeVector3Int({0, 0, 1.5f}).z, 2);
    // Values no board holds do not crash the conversion.
    EXPECT_EQ(ChangeVector3Int({std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f}),
              (Vector3Int{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
}

// The conversion decides halves without the library's round below 2^23: it must give round's
// answer on every float next to a half and next to the limits where it changes method.
TEST(BattleGeometry, CellsMatchTheLibraryRoundOnEveryFloatBesideAHalfOrALimit) {
    // The largest int, 2147483647, has no exact float, so the upper check compares with 2^31.
    // Casting a value at or above that would be undefined, hence the clamp before the cast. On the
    // lower side -2^31 is itself a valid int, and the clamp gives the same answer.
    auto expected = [](float v) {
        float r = std::round(v);
        if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(r);
    };
    std::vector<float> centres;
    for (int k = -40; k <= 40; ++k) centres.push_back(static_cast<float>(k) + 0.5f);
    // 8388608 is 2^23, and 8388607.5 is the last half a float can hold. For the two larger limits
    // subtracting 0.5 rounds back to the limit itself, so those entries simply repeat it.
    for (float limit : {8388608.0f, 16777216.0f, 2147483648.0f})
        for (float sign : {1.0f, -1.0f}) centres.push_back(sign * limit), centres.push_back(sign * (limit - 0.5f));
    centres.push_back(0.0f);
    for (float centre : centres) {
        // Visits the centre and the 63 nearest floats on either side. The lower walk goes through
        // x and the upper one through y, so both components are exercised.
        float below = centre, above = centre;
        for (int step = 0; step < 64; ++step) {
            EXPECT_EQ(ChangeVector3Int({below, 0, 0}).x, expected(below)) << below;
            EXPECT_EQ(ChangeVector3Int({0, above, 0}).y, expected(above)) << above;
            below = std::nextafter(below, -std::numeric_limits<float>::infinity());
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        }
    }
    EXPECT_EQ(ChangeVector3Int({-0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}),
              (Vector3Int{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
}

TEST(BattleGeometry, ReachIsTheGridDistanceOfTheRoundedCells) {
    struct Case {
        Vector3 from, to;
        float range;
        bool reach;
    };
    // Distance is the sum of the steps in x and y: (1, 1) is 2 away, inside range 2 but outside
    // 1.5, and (2, 1) is 3 away. Rounding comes first, so 0.5 counts as a full cell, and -0.5 to
    // 0.5 is 2 cells, beyond 1.9. Two points that round to the same cell are 0 apart even with a
    // different z, and a negative range reaches nothing, not even its own cell.
    const Case cases[] = {{{0, 0, 0}, {1, 1, 0}, 2, true},        {{0, 0, 0}, {2, 0, 0}, 2, true},
                          {{0, 0, 0}, {2, 1, 0}, 2, false},       {{0, 0, 0}, {1, 1, 0}, 1.5f, false},
                          {{0, 0, 0}, {0.5f, 0, 0}, 0, false},    {{0.4f, 0, 0}, {0, -0.4f, 5}, 0, true},
                          {{-0.5f, 0, 0}, {0.5f, 0, 0}, 1.9f, false}, {{0, 0, 0}, {0, 0, 0}, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionComponents::IsCanAttackPossible(c.from, c.to, c.range), c.reach)
            << c.to.x << "," << c.to.y << " range " << c.range;
}

TEST(BattleGeometry, AttackKindsHitTheirMoveKinds) {
    using ExtensionComponents::CheckEnemyMoveType;
    EXPECT_FALSE(CheckEnemyMoveType(AttackType::Air, MoveType::Ground));
    EXPECT_TRUE(CheckEnemyMoveType(AttackType::Air, MoveType::Air));
    EXPECT_TRUE(CheckEnemyMoveType(AttackType::Ground, MoveType::Ground));
    EXPECT_FALSE(CheckEnemyMoveType(AttackType::Ground, MoveType::Air));
    EXPECT_TRUE(CheckEnemyMoveType(AttackType::Both, MoveType::Ground));
    EXPECT_TRUE(CheckEnemyMoveType(AttackType::Both, MoveType::Air));
    // A value outside the named attack kinds hits nothing, instead of being treated like Both.
    EXPECT_FALSE(CheckEnemyMoveType(static_cast<AttackType>(7), MoveType::Ground));
}

TEST(BattleGeometry, EveryAreaKindListsItsCellsInTheTablesOrder) {
    const Vector3Int c{4, -2, 0};
    // The centre, then the four straight neighbours, then the four diagonal ones. The larger
    // cross-and-diagonal areas must begin with exactly these nine cells.
    const std::vector<Vector3> ring1 = Offsets({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}, c);
    struct Case {
        SkillRangeType kind;
        std::vector<Vector3> cells;
    };
    // The centre (4, -2) is off the origin, so a list that ignored it would show: the second Cross
    // cell has to be (5, -2). Cross2 finishes the ring at distance 1 before it starts on distance
    // 2.
    const Case cases[] = {
        {SkillRangeType::Single, Offsets({{0, 0}}, c)},
        {SkillRangeType::Cross, Offsets({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}, c)},
        {SkillRangeType::CrossAndDiagonal, ring1},
        {SkillRangeType::Horizontal_5, Offsets({{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {-2, 0}}, c)},
        {SkillRangeType::Vertical_5, Offsets({{0, 0}, {0, 1}, {0, -1}, {0, 2}, {0, -2}}, c)},
        {SkillRangeType::Diagonal, Offsets({{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}, c)},
        {SkillRangeType::Cross2, Offsets({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}, c)},
    };
    for (const auto& k : cases) EXPECT_EQ(Cells(static_cast<int>(k.kind), c), k.cells) << static_cast<int>(k.kind);

    // Cross and diagonal at 2..4: the ring at 1 and, for each further step, only the eight cells at
    // that distance (no full square).
    for (auto [kind, steps] : {std::pair{SkillRangeType::CrossAndDiagonal2, 2}, {SkillRangeType::CrossAndDiagonal3, 3},
                               {SkillRangeType::CrossAndDiagonal4, 4}}) {
        auto list = Cells(static_cast<int>(kind), c);
        // The centre plus eight cells per step: 17, 25 and 33. It is an ASSERT because the
        // iterator steps below would run past the end of a shorter list.
        ASSERT_EQ(list.size(), static_cast<std::size_t>(8 * steps + 1));
        EXPECT_TRUE(std::equal(ring1.begin(), ring1.end(), list.begin()));
        for (int d = 2; d <= steps; ++d) {
            // Skips the centre and the rings already covered, so ring 2 starts at index 9 and ring
            // 3 at index 17.
            auto at = list.begin() + 1 + 8 * (d - 1);
            // The list made by Offsets is a temporary that lives until the whole statement is
            // done, so taking its begin() inside the call is valid.
            EXPECT_TRUE(std::equal(at, at + 8, Offsets({{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}, c).begin()));
        }
    }
    auto two = Cells(static_cast<int>(SkillRangeType::CrossAndDiagonal2), {0, 0, 0});
    EXPECT_EQ(two.size(), 17u);
    // (2, 1) lies on neither an axis nor a diagonal. It belongs to the 25 cells of the full square
    // but not to these 17.
    EXPECT_FALSE(Has(two, {2, 1, 0}));
    // z of every cell is the centre's; an unknown kind covers nothing.
    EXPECT_EQ(Cells(static_cast<int>(SkillRangeType::Cross), {0, 0, 3})[1], (Vector3{1, 0, 3}));
    EXPECT_TRUE(Cells(11, c).empty());
    EXPECT_TRUE(Cells(-1, c).empty());

    // The list starts with one unrelated cell, so a size of 10 shows that nine were appended and
    // nothing was cleared. The centre (3.6, 0.2) is rounded to (4, 0) before the offsets are
    // added.
    std::vector<Vector3> list{{9, 9, 9}};
    ExtensionComponents::SetCrossAndDiagonal(list, {3.6f, 0.2f, 0}, 1);  // appends, from the centre's cell
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[1], (Vector3{4, 0, 0}));
}

TEST(BattleGeometry, AttackRangesReachStraightOutToTheRangeAndDiagonallyOneLess) {
    using ExtensionComponents::GetVector3WithAttackRange;
    EXPECT_TRUE(GetVector3WithAttackRange({0, 0, 0}, 0).empty());
    EXPECT_TRUE(GetVector3WithAttackRange({0, 0, 0}, -2).empty());
    EXPECT_EQ(GetVector3WithAttackRange({1, 1, 0}, 1), Offsets({{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {1, 1, 0}));
    auto three = GetVector3WithAttackRange({0, 0, 0}, 3);
    // Range 3 gives 4 x 3 straight cells and 4 x 2 diagonal ones, 20 in total, with all the
    // straight cells listed first. Unlike the skill areas, an attack range leaves out its own
    // centre. Range 1 has no diagonal part, so just four cells remain.
    ASSERT_EQ(three.size(), 20u);
    EXPECT_EQ(std::vector<Vector3>(three.begin(), three.begin() + 12),
              Offsets({{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}}));
    EXPECT_EQ(std::vector<Vector3>(three.begin() + 12, three.end()),
              Offsets({{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}}));
    EXPECT_FALSE(Has(three, {3, 3, 0}));
}

class SkillAreaTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        // Runs once for the suite; the tests read the loaded tables and do not change them.
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok);
    }
    // A skill card of the sample tables whose area (tier 0, no owned card) is Cross.
    std::shared_ptr<const CardData> CrossCard() {
        // Takes the first row with a Cross area and gives null if the tables have none, so a test
        // must check the result before using it.
        for (auto& [id, row] : DataManager::Skills())
            if (row.RangeType() == static_cast<int>(SkillRangeType::Cross)) return std::make_shared<CardData>(row);
        return nullptr;
    }
};

TEST_F(SkillAreaTest, TheAreaCentresOnTheAimedObjectOverTheStoredPosition) {
    auto card = CrossCard();
    ASSERT_TRUE(card);
    auto tile = engine::GameObject::Create("Tile");
    tile->transform().localPosition = {2, 2, 0};
    SkillTargetRequest request(card, tile.get(), SkillUserType::User);
    tile->transform().localPosition = {-1.4f, 0.6f, 0};  // the object moved after the request was made
    auto cells = ExtensionComponents::GetVector3WithRangeType(request);
    // (-1.4, 0.6) rounds to the cell (-1, 1). Had the area used the position from when the request
    // was made, it would be centred on (2, 2).
    EXPECT_EQ(cells, Offsets({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {-1, 1, 0}));

    SkillTargetRequest atPosition(card, Vector3{2.5f, 0, 0}, SkillUserType::Enemy);
    // 2.5 rounds away from zero to 3, the board's rule and not that of the range queries. Index 0
    // is the centre cell.
    EXPECT_EQ(ExtensionComponents::GetVector3WithRangeType(atPosition)[0], (Vector3{3, 0, 0}));
    // Without a skill row there is no area.
    auto animal = std::make_shared<CardData>(DataManager::Animals().begin()->second);
    EXPECT_TRUE(ExtensionComponents::GetVector3WithRangeType(SkillTargetRequest(animal, Vector3{}, SkillUserType::User)).empty());
}

TEST_F(SkillAreaTest, TheWholeBoardAreaFollowsTheBoardsTileOrder) {
    EXPECT_TRUE(Cells(static_cast<int>(SkillRangeType::All), {}).empty());  // no board yet
    auto board = engine::GameObject::Create("Board");
    auto* manager = board->AddComponent<TileMapManager>();
    auto tiles = std::make_shared<TileDictionary>();
    // The cells are added in an order that is not sorted by coordinates, so the result can match
    // only if the board keeps its tiles in the order they were added.
    for (Vector3Int cell : {Vector3Int{2, 0, 0}, Vector3Int{-1, 3, 0}, Vector3Int{0, 0, 0}}) tiles->Add(cell, true);
    manager->SetupTiles({}, std::make_shared<CellList>(), tiles, std::make_shared<CellList>(), std::make_shared<CellList>(),
                        std::make_shared<CellList>(), std::make_shared<CellList>(), false, std::make_shared<CellList>());
    // The given centre supplies nothing but its z of 1; its x and y of 5 play no part, as the area
    // is the board's tiles.
    EXPECT_EQ(Cells(static_cast<int>(SkillRangeType::All), {5, 5, 1}), (std::vector<Vector3>{{2, 0, 1}, {-1, 3, 1}, {0, 0, 1}}));
}

TEST_F(SkillAreaTest, AnOverlayGoesWhereTheCameraShowsTheLoweredTarget) {
    auto target = engine::GameObject::Create("Unit");
    target->transform().localPosition = {1, 2, 0};
    auto hud = engine::GameObject::Create("HudCanvas");
    hud->AddComponent<engine::Canvas>();
    auto* parent = engine::GameObject::Create("Huds", hud.get())->AddComponent<engine::RectTransform>();
    // Without a camera there is no screen position to work out, and the result is the zero vector.
    // The null target at the end of this test gives the same.
    EXPECT_EQ(ExtensionComponents::GetPositionToWorldPos(target.get(), 0.5f, nullptr, parent), Vector3{});  // no camera

    auto cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;  // 128 pixels a unit
    // Lowering the target (1, 2) by 0.5 gives (1, 1.5). At 128 pixels a unit that is 128 to the
    // right and 192 up from the screen centre (360, 640), so the overlay lands at (488, 832).
    EXPECT_EQ(ExtensionComponents::GetPositionToWorldPos(target.get(), 0.5f, camera, parent),
              (Vector3{360 + 128, 640 + 192, 0}));
    EXPECT_EQ(ExtensionComponents::GetPositionToWorldPos(nullptr, 0.5f, camera, parent), Vector3{});
}
