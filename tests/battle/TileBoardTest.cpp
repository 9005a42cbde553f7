// The board read from a map's layers, and what it answers.
#include <gtest/gtest.h>

#include "../engine/TempFolder.h"
#include "BoardFixture.h"
#include "battle/SelectTiles.h"
#include "engine/AssetBundles.h"
#include "engine/Resources.h"

using engine::Vector3;
using engine::Vector3Int;
using Cells = std::vector<Vector3Int>;

// Scan order is row by row from the lowest y, and by rising x within a row. The placement tests
// further down depend on it, because the earlier cell wins a tie.
TEST_F(BoardTest, LayersAreReadInScanOrderAndASideTileOverAPathCellKeepsItsPlace) {
    // The battle record is set before the map is loaded, since the board consults it while reading
    // the layers. The other tests keep this order.
    PlayStage();
    LoadFixture();
    EXPECT_EQ(board->List_Way(), (Cells{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}}));
    EXPECT_EQ(board->List_SideCreateArea(), (Cells{{-2, -1, 0}, {2, -1, 0}, {-1, 0, 0}, {-2, 1, 0}, {1, 1, 0}, {1, 2, 0}}));
    // Keys and flags are collected in iteration order, because that order is part of what the
    // board promises: path cells first, then the side cells not already present.
    Cells keys;
    std::vector<bool> values;
    for (auto& [cell, isWay] : board->Dic_Tiles()) {
        keys.push_back(cell);
        values.push_back(isWay);
    }
    // Five path cells and six side cells make ten entries, as (1, 1) is in both layers.
    EXPECT_EQ(keys, (Cells{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {-2, -1, 0}, {2, -1, 0}, {-1, 0, 0},
                           {-2, 1, 0}, {1, 2, 0}}));
    // (1, 1) counts as a side cell but keeps its first place and stays on the path list.
    EXPECT_EQ(values, (std::vector<bool>{true, true, true, false, true, false, false, false, false, false}));
    EXPECT_EQ(board->SummonerPos(), (Vector3Int{0, -1, 0}));
    EXPECT_FALSE(board->IsReverse());
    EXPECT_EQ(board->List_Wave1Pos(), (Cells{{0, 2, 0}}));
    EXPECT_EQ(board->List_Wave3Pos(), (Cells{{0, 0, 0}}));
    // The bounds enclose path and side cells together: the side cells set x from -2 to 2, while y
    // runs from -1 to 2.
    EXPECT_EQ(std::vector<int>({board->MinX(), board->MinY(), board->MaxX(), board->MaxY()}), (std::vector<int>{-2, -1, 2, 2}));
    // Not a reverse battle: no fixed monsters, their layer hidden, the build layer shown.
    EXPECT_TRUE(board->List_EnemyPosition().empty());
    EXPECT_FALSE(Layer("EnemyPosition")->gameObject().ActiveSelf());
    EXPECT_TRUE(Layer("Create")->gameObject().ActiveSelf());
    EXPECT_TRUE(board->List_EnemyWay().empty());
    EXPECT_TRUE(board->Dic_EnemyTiles().empty());
}

TEST_F(BoardTest, TheTilesAreAnnouncedOnceWithTheBoundsAlreadySet) {
    PlayStage();
    LoadFixture();
    EXPECT_EQ(listener->setups, 1);
    // The listener notes the bounds at the moment of the announcement. If the board announced
    // first and measured afterwards, these would be wrong while the getters later looked right.
    EXPECT_EQ(listener->minXAtSetup, -2);
    EXPECT_EQ(listener->maxYAtSetup, 2);
}

TEST_F(BoardTest, MarkersAndSideCellsGoClearAndTheBuildLayerTakesTheRecordsColour) {
    PlayStage();
    LoadFixture();
    EXPECT_EQ(Layer("Point")->color, engine::Color::Clear());
    EXPECT_EQ(Layer("CanSideCreateArea")->color, engine::Color::Clear());
    EXPECT_EQ(info->CurrentCreateColor(), game->NextBattleInfo->CreateTileColor);
    // The record keeps colour channels as 0 to 255 and the layer wants 0 to 1, hence the division
    // by 255.
    auto c = game->NextBattleInfo->CreateTileColor;
    EXPECT_EQ(Layer("Create")->color, (engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}));
    // The path layer is the control: its colour must not be touched.
    EXPECT_EQ(Layer("Way")->color, engine::Color::White());

    // The build layer's animation runs from full elixir until it is no longer full.
    auto* anim = Layer("Create")->GetComponent<engine::Animator>();
    EXPECT_FALSE(anim->Enabled());
    EventManager::performNewCommonEvent(GAME_EVENT::FULL_ELIXIR);
    EXPECT_TRUE(anim->Enabled());
    Layer("Create")->color = engine::Color::White();  // as a blink would leave it
    // The event has to do two things: stop the animator and put the record's colour back, or the
    // layer would keep whatever shade the blink ended on.
    EventManager::performNewCommonEvent(GAME_EVENT::NOT_FULL_ELIXIR);
    EXPECT_FALSE(anim->Enabled());
    EXPECT_EQ(Layer("Create")->color, (engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}));
}

TEST_F(BoardTest, ReverseBattlesSeeTheFixedMonstersAndTheirRecordLearnsItsGoals) {
    ReverseBattleInfo* reverse = PlayReverse();
    LoadFixture();
    EXPECT_EQ(board->List_EnemyPosition(), (Cells{{1, 2, 0}}));
    EXPECT_FALSE(Layer("Create")->gameObject().ActiveSelf());
    // The board writes the goals into the battle's own record while loading. The goal is the cell
    // a normal stage lists for its first wave.
    ASSERT_EQ(reverse->Dic_GoalInfo.size(), 1u);
    EXPECT_TRUE(reverse->Dic_GoalInfo.Contains({0, 2, 0}));
}

// A record of a third kind must not stop the load: the tiles are still announced, and the fixed
// monsters' list stays empty.
TEST_F(BoardTest, ABattleOfAnotherKindHasNoGoalsToLearn) {
    game->SetBattleInfo(std::make_shared<InfiniteWaveBattleInfo>());
    LoadFixture();
    EXPECT_EQ(listener->setups, 1);
    EXPECT_TRUE(board->List_EnemyPosition().empty());
}

TEST_F(BoardTest, BuildsRecallsAndMovesKeepTheListsTheCountAndTheScreenInStep) {
    PlayStage();
    LoadFixture();
    // Counts are compared with the starting value, so the test does not depend on how many summons
    // a battle begins with.
    const int start = SummonCount();
    RaiseBuild({-2, -1, 0});
    RaiseBuild({0.4f, 1.2f, 0}, GradeType::Legend);  // a path cell, by its rounded position
    EXPECT_EQ(SummonCount(), start - 2);
    // Built cells are kept in two lists by kind, while Hash_SetCreatePos holds both kinds in the
    // order they were built.
    EXPECT_EQ(board->List_CreateSide(), (Cells{{-2, -1, 0}}));
    EXPECT_EQ(board->List_CreateWay(), (Cells{{0, 1, 0}}));
    EXPECT_EQ(board->Hash_SetCreatePos(), (Cells{{-2, -1, 0}, {0, 1, 0}}));
    // The built cell has left the free side cells, so the next one has moved to the front.
    EXPECT_EQ(board->List_SideCreateArea().front(), (Vector3Int{2, -1, 0}));
    EXPECT_EQ(Layer("Create")->GetTile({-2, -1, 0}), "Create");
    EXPECT_FALSE(Layer("Create")->HasTile({0, 1, 0}));  // path cells get no build tile
    // The announcement carries the rounded cell, not the position the event came with.
    EXPECT_EQ(updated, (std::vector<Vector3>{{-2, -1, 0}, {0, 1, 0}}));

    RaiseRecall({-2, -1, 0});
    EXPECT_EQ(SummonCount(), start - 1);
    EXPECT_EQ(board->List_SideCreateArea().back(), (Vector3Int{-2, -1, 0}));  // a freed cell goes to the end
    EXPECT_FALSE(Layer("Create")->HasTile({-2, -1, 0}));
    EXPECT_EQ(board->Hash_SetCreatePos(), (Cells{{0, 1, 0}}));
    // Only a recall that was carried out is announced, so listeners can trust one event to mean
    // one freed cell.
    EXPECT_EQ(recalled, (std::vector<Vector3>{{-2, -1, 0}}));

    // Restored animals of a continue rebuild their cells without counting a summon.
    RaiseBuild({-1, 0, 0}, GradeType::Normal, true);
    EXPECT_EQ(SummonCount(), start - 1);
    EXPECT_EQ(board->List_CreateSide(), (Cells{{-1, 0, 0}}));
    // Still the two announcements of the earlier builds: a restored animal raises none.
    EXPECT_EQ(updated.size(), 2u);

    // A move keeps the count: its old cell is recalled, its new one built.
    auto* animal = MakeAnimal("Fox", {2, -1, 0}, ClassType::Attacker, GradeType::Legend);
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_MOVE_SUMMON,
                                           std::make_shared<AnimalMoveInfo>(AnimalMoveInfo{{-1, 0, 0}, {2, -1, 0}, animal}));
    // The recall gives one summon back and the build takes one, so the sum stays the same.
    EXPECT_EQ(SummonCount(), start - 1);
    EXPECT_EQ(board->List_CreateSide(), (Cells{{2, -1, 0}}));
    EXPECT_EQ(board->List_SideCreateArea().back(), (Vector3Int{-1, 0, 0}));

    // Moving a dead animal frees its old cell and builds nothing.
    animal->state = BattleActiveType::Dead;
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_MOVE_SUMMON,
                                           std::make_shared<AnimalMoveInfo>(AnimalMoveInfo{{2, -1, 0}, {-2, 1, 0}, animal}));
    // The count was start - 1 with two cells built, because the restored animal had cost nothing.
    // Freeing its cell gives one back all the same, which brings the count to start while (0, 1)
    // is still occupied.
    EXPECT_EQ(SummonCount(), start);
    EXPECT_TRUE(board->List_CreateSide().empty());
    EXPECT_FALSE(Layer("Create")->HasTile({-2, 1, 0}));
}

// A recall of a cell without a build mark (a double recall, a dead animal's old cell) would add a
// summon and put the cell, even a path cell, among the free side cells; a second build would count
// twice. Both are refused.
TEST_F(BoardTest, RecallsOfUnbuiltCellsAndSecondBuildsAreRefused) {
    PlayStage();
    LoadFixture();
    const int start = SummonCount();
    engine::LogCapture log;
    RaiseRecall({0, 0, 0});  // a path cell never built
    RaiseRecall({-1, 0, 0});  // a free side cell
    EXPECT_EQ(SummonCount(), start);
    // All six side cells are still listed once, so the refused recall of (-1, 0) did not add it
    // again.
    EXPECT_EQ(board->List_SideCreateArea().size(), 6u);
    EXPECT_TRUE(recalled.empty());

    RaiseBuild({-1, 0, 0});
    RaiseBuild({-1, 0, 0});
    EXPECT_EQ(SummonCount(), start - 1);
    EXPECT_EQ(board->List_CreateSide(), (Cells{{-1, 0, 0}}));
    RaiseRecall({-1, 0, 0});
    RaiseRecall({-1, 0, 0});
    EXPECT_EQ(SummonCount(), start);
    // The size alone would not show a duplicate that replaced another cell, so this cell is
    // counted by itself.
    EXPECT_EQ(std::count(board->List_SideCreateArea().begin(), board->List_SideCreateArea().end(), Vector3Int{-1, 0, 0}), 1);
    // One warning for each refusal: two recalls of unbuilt cells, the second build and the second
    // recall.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);

    // A dead animal whose cell was already freed moves nowhere.
    RaiseBuild({-2, 1, 0});
    RaiseRecall({-2, 1, 0});
    auto* ghost = MakeAnimal("Ghost", {}, ClassType::Attacker);
    ghost->state = BattleActiveType::Dead;
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_MOVE_SUMMON,
                                           std::make_shared<AnimalMoveInfo>(AnimalMoveInfo{{-2, 1, 0}, {2, -1, 0}, ghost}));
    // The build took one and the recall gave it back. Had the dead animal's move freed the cell
    // again, the count would stand at start + 1.
    EXPECT_EQ(SummonCount(), start);
    EXPECT_TRUE(board->List_CreateSide().empty());
}

// Event arguments are untyped for the sender, so a handler has to check type and null before using
// them. The calls cover no argument, text, a bare position where a record is expected, a null
// record and a number.
TEST_F(BoardTest, EventsWithAMissingOrWrongArgumentAreIgnored) {
    PlayStage();
    LoadFixture();
    const int start = SummonCount();
    EventManager::performNewCommonEvent(GAME_EVENT::BATTLE_RECALL_TILES);
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, std::string_view("0,1"));
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_CREATE_TILES, Vector3{-1, 0, 0});
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_CREATE_TILES, std::shared_ptr<TileMapInfo::CreateTileInfo>());
    EventManager::performNewCommonEvent(GAME_EVENT::BATTLE_CREATE_TILES_FOR_CONTINUE);
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_MOVE_SUMMON, 3);
    // None of the six events may leave a partial change behind: neither the count nor either list
    // of built cells moves.
    EXPECT_EQ(SummonCount(), start);
    EXPECT_TRUE(board->List_CreateSide().empty());
    EXPECT_TRUE(board->List_CreateWay().empty());
}

TEST_F(BoardTest, AMapWithoutOpponentLayersLeavesTheOpponentsHalfEmpty) {
    PlayStage();
    LoadFixture();
    EXPECT_EQ(board->EnemySummonerPos, Vector3Int{});
    EXPECT_TRUE(board->List_EnemyCreateSide().empty());
    // The Get form answers cell (0, 0, 0) when there is none, which is also a real cell. Code that
    // must tell the two apart needs the Find form, which returns empty.
    EXPECT_EQ(board->GetPvPEnemyTankerPos(ClassType::Tanker), Vector3Int{});
    EXPECT_FALSE(board->FindPvPEnemyTankerPos(ClassType::Helper));
}

// ---- automatic placement --------------------------------------------------------------------

TEST_F(BoardTest, AnAttackerGoesNearestTheCornerTheEarlierCellWinningTiesUntilItIsFreedAgain) {
    PlayStage();
    LoadFixture();
    // Placement asks the unit rosters which animals are alive. These fakes supply the lists, and
    // the test fills them by hand.
    FakeRosters rosters;
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Attacker), (Vector3{-2, -1, 0}));  // ties (-1, 0)
    RaiseBuild({-2, -1, 0});
    // The best cell is now built on, so the one it tied with is next.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Attacker), (Vector3{-1, 0, 0}));
    RaiseRecall({-2, -1, 0});
    // Freed, it went to the end of the side cells and loses the tie.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Attacker), (Vector3{-1, 0, 0}));
    // A live animal standing on a cell keeps it off the list too.
    rosters.animals->alive.push_back(MakeAnimal("Bear", {-1.2f, 0.1f, 0}, ClassType::Tanker));
    // The Bear's position rounds to (-1, 0). That cell has no build mark, yet it is taken, and the
    // other cell wins despite its later place in the list.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Attacker), (Vector3{-2, -1, 0}));
}

TEST_F(BoardTest, ATankerTakesThePathCellNearestTheShamanAndNothingWhenThePathIsFull) {
    PlayStage();
    LoadFixture();
    FakeRosters rosters;
    auto shamanObject = engine::GameObject::Create("Shaman");
    // The position rounds to (0, 2), so the figure's present cell is used and not the one where it
    // started.
    shamanObject->transform().localPosition = {0.2f, 1.6f, 0};  // the shaman stands at (0, 2) now
    BattleRosters::SetPlayerShaman(shamanObject->AddComponent<FakeShaman>());
    // The shaman's own cell (0, 2) is on the path but is not offered, which leaves (0, 1), one
    // step away.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Tanker), (Vector3{0, 1, 0}));
    BattleRosters::SetPlayerShaman(nullptr);
    // Without a shaman figure the shaman's start cell counts.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Tanker), (Vector3{0, 0, 0}));
    // Three cells are built, the Bear stands on (1, 1) and the shaman holds (0, -1), so all five
    // path cells are taken.
    for (Vector3 cell : {Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 2, 0}}) RaiseBuild(cell);
    rosters.animals->alive.push_back(MakeAnimal("Bear", {1, 1, 0}, ClassType::Tanker));
    EXPECT_FALSE(board->FindNearPosFromCondition(ClassType::Tanker));
    // With nothing to offer, the Get form gives the zero vector, the same as a class that is never
    // placed on the board. Only the Find form shows that no cell was found.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Tanker), Vector3{});
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Skill), Vector3{});
}

TEST_F(BoardTest, AHelperGoesNextToTheNearestTankerOrToTheShaman) {
    PlayStage();
    LoadFixture();
    FakeRosters rosters;
    // No Tanker: from the shaman at (0, -1); (-2, -1), (2, -1) and (-1, 0) tie, the first wins.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Helper), (Vector3{-2, -1, 0}));
    // A Tanker far up the board, first in the live list: only its truncated distance counts.
    auto* far = MakeAnimal("Bear", {5.9f, 5.9f, 0}, ClassType::Tanker);
    auto* attacker = MakeAnimal("Fox", {-3, -3, 0}, ClassType::Attacker);
    // The order of this list is part of the test, as the next case holds the same two animals the
    // other way round.
    rosters.animals->alive = {far, attacker};
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Helper), (Vector3{1, 2, 0}));
    // The same animals with the Attacker first: the shaman's distance is still compared once.
    rosters.animals->alive = {attacker, far};
    // The answer changes with the order alone, so sorting the live list differently would move
    // where Helpers are placed.
    EXPECT_EQ(board->GetNearPosFromCondition(ClassType::Helper), (Vector3{-2, -1, 0}));
}

// ---- skill aiming ---------------------------------------------------------------------------

namespace {
// Returns the first card skill with this target and apply type, or null when the tables have none,
// which the caller must check. The pointer leads into the table itself, so it holds only while the
// tables stay loaded.
const SkillProto* SkillWhere(SkillTargetType target, SkillApplyType apply) {
    // The row is bound by reference; with a copy, the returned address would point at a loop
    // variable that is gone.
    for (auto& [id, row] : DataManager::Skills())
        if (row.TargetType == target && row.ApplyType == apply && row.UseType == SkillUseType::Card) return &row;
    return nullptr;
}
}  // namespace

// Gives the aiming tests one selectable tile per board cell and a way to read back which tiles are
// on offer after SetupSkillTiles has run.
class SkillTilesTest : public BoardTest {
protected:
    // Needs the map loaded first, since it walks the board's cells. The tiles follow that order,
    // and so do the lists the tests compare.
    std::vector<engine::Ref<SelectTiles>> MakeTiles() {
        std::vector<engine::Ref<SelectTiles>> tiles;
        for (auto& [cell, isWay] : board->Dic_Tiles()) {
            auto o = engine::GameObject::Create("Tile");
            o->transform().localPosition = {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
            tiles.emplace_back(SelectTiles::AddParts(*o));
        }
        return tiles;
    }
    // Returns the cells of the active tiles and checks on the way that each one is green and
    // carries a card, so a tile shown in the wrong state fails even when its cell is right.
    static Cells Shown(const std::vector<engine::Ref<SelectTiles>>& tiles) {
        Cells shown;
        for (auto& t : tiles)
            if (t->gameObject().ActiveSelf()) {
                EXPECT_EQ(t->Type(), TileType::Green);
                EXPECT_TRUE(t->Card());
                engine::Vector3 p = t->transform().Position();
                // The tiles were placed on whole numbers, so the cast drops no fraction.
                shown.push_back({static_cast<int>(p.x), static_cast<int>(p.y), 0});
            }
        return shown;
    }
};

TEST_F(SkillTilesTest, AGroundSkillOffersPathCellsAndBuiltSideCellsButNoFreeSideCell) {
    PlayStage();
    LoadFixture();
    FakeRosters rosters;
    auto tiles = MakeTiles();
    RaiseBuild({-1, 0, 0});
    const SkillProto* ground = SkillWhere(SkillTargetType::Ground, SkillApplyType::Monster);
    ASSERT_TRUE(ground);
    board->SetupSkillTiles(tiles, CardData(*ground), true);
    // (1, 1) is missing although it is on the path: it counts as a side cell and nothing is built
    // there. (-1, 0) is a side cell too, but the build before makes it a target.
    EXPECT_EQ(Shown(tiles), (Cells{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {-1, 0, 0}}));
    for (auto& t : tiles)
        if (!t->gameObject().ActiveSelf()) EXPECT_EQ(t->Type(), TileType::Red);
    // Every unit's collider went off first, and none came back on for a ground skill.
    EXPECT_EQ(rosters.animals->colliderCalls, (std::vector<std::pair<bool, const CardData*>>{{false, nullptr}}));
    EXPECT_EQ(rosters.monsters->colliderCalls.size(), 1u);
    EXPECT_EQ(rosters.enemyAnimals->colliderCalls.size(), 1u);
}

TEST_F(SkillTilesTest, InAReverseBattleAFreeSideCellHoldingAFixedMonsterIsOffered) {
    PlayReverse();
    LoadFixture();
    auto tiles = MakeTiles();
    const SkillProto* ground = SkillWhere(SkillTargetType::Ground, SkillApplyType::Monster);
    ASSERT_TRUE(ground);
    board->SetupSkillTiles(tiles, CardData(*ground), true);
    // (1, 2) is the fixed monster's cell and is offered without any build. No rosters are set up
    // here, so the call must also manage without them.
    EXPECT_EQ(Shown(tiles), (Cells{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}}));
}

TEST_F(SkillTilesTest, AUnitSkillSwitchesOnTheCollidersOfTheUnitsItMayHit) {
    PlayStage();
    LoadFixture();
    auto tiles = MakeTiles();
    // Pairs each apply type with the sides whose colliders should come back on.
    struct Case {
        SkillApplyType apply;
        bool animals, monsters;
    };
    for (Case c : {Case{SkillApplyType::Animal, true, false}, Case{SkillApplyType::Monster, false, true},
                   Case{SkillApplyType::Both, true, true}}) {
        // Made anew for each case, so the recorded calls start from none.
        FakeRosters rosters;
        const SkillProto* row = SkillWhere(SkillTargetType::Unit, c.apply);
        if (!row) continue;  // the sample tables may lack one
        // The card needs a name of its own: the board passes its address on to the units, and the
        // check below compares that address.
        CardData card(*row);
        board->SetupSkillTiles(tiles, card, true);
        // Two calls mean off and then on again; one means the colliders stayed off.
        EXPECT_EQ(rosters.animals->colliderCalls.size(), c.animals ? 2u : 1u) << static_cast<int>(c.apply);
        EXPECT_EQ(rosters.monsters->colliderCalls.size(), c.monsters ? 2u : 1u);
        // The opponent's animals go with the monsters, as both are targets for the player's
        // attacks.
        EXPECT_EQ(rosters.enemyAnimals->colliderCalls.size(), c.monsters ? 2u : 1u);
        if (c.animals) EXPECT_EQ(rosters.animals->colliderCalls.back(), (std::pair<bool, const CardData*>{true, &card}));
        // A unit skill is aimed at the units themselves, so no tile may be offered.
        EXPECT_TRUE(Shown(tiles).empty());
    }
}

// ---- loading from the bundle ----------------------------------------------------------------

class MapLoadTest : public BoardTest {
protected:
    MapLoadTest() {
        engine::AssetBundles::SetCacheFolder(folder / "cache");  // nothing downloaded: the shipped copies
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
    }
    // Both settings are static and would otherwise carry over into later tests, pointing them at
    // this fixture's folders.
    ~MapLoadTest() override {
        engine::AssetBundles::Reset();
        engine::Resources::SetAssetsFolder("assets");
    }
    // Counts the top-level objects of the scene. Comparing it before and after a failed load shows
    // whether anything was left behind.
    std::size_t Roots() { return eng.world().sceneRoots.size(); }
    TempFolder folder;
};

TEST_F(MapLoadTest, AMapLoadsOnALaterFrameIntoItsLayersTheBoardAndItsThemeObject) {
    PlayStage();
    auto load = BattleMapLoader::LoadAsync("Stage_Cemetery");
    // The load must not finish inside the call: callers get the handle first and look at it again
    // on a later frame.
    EXPECT_FALSE(load->IsDone());
    Frames(2);
    ASSERT_TRUE(load->IsDone());
    ASSERT_TRUE(load->succeeded);
    engine::GameObject* map = load->root.Get();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Name(), "Stage_Cemetery");
    EXPECT_EQ(map->Parent(), nullptr);
    // The root is shifted by half a cell because a cell's centre lies half a cell from its corner:
    // for cell 0 that is 0.5 - 0.5 = 0.
    EXPECT_EQ(map->transform().Position(), (Vector3{-0.5f, -0.5f, 0}));
    for (const char* child : {"Way", "Create", "Point", "CanSideCreateArea", "EnemyPosition", "Cemetery"})
        EXPECT_TRUE(map->transform().Find(child)) << child;
    // A stage map has no opponent layers, and the loader must not invent an empty one.
    EXPECT_FALSE(map->transform().Find("EnemyWay"));
    // A cell's centre is its whole-number world position.
    auto* way = map->transform().Find("Way")->gameObject().GetComponent<engine::Tilemap>();
    EXPECT_EQ(way->GetCellCenterWorld({0, 4, 0}), (Vector3{0, 4, 0}));
    // Loading the map is also what brings the board into being; nothing else in this test creates
    // it.
    ASSERT_TRUE(TileMapManager::Instance);
    EXPECT_EQ(TileMapManager::Instance->SummonerPos(), (Vector3Int{0, -4, 0}));
    EXPECT_EQ(listener->setups, 1);
}

TEST_F(MapLoadTest, AnUnknownOrMalformedMapFailsWithOneErrorAndBuildsNothing) {
    PlayStage();
    folder.Write("assets/bundles/TileMap/Broken.txt", "map Broken\nbounds 0 0 1 1\nlayer Way\ntile # Way\n##\n#\nend\n");
    // The map line has to agree with the file's name, so a file copied or renamed without editing
    // it is refused.
    folder.Write("assets/bundles/TileMap/Renamed.txt", "map Other\nbounds 0 0 0 0\n");
    engine::Resources::SetAssetsFolder(folder / "assets");
    // Taken before the first attempt, so one comparison at the end covers all three failures.
    const std::size_t roots = Roots();
    for (auto [name, error] : {std::pair{"Nowhere", "the TileMap bundle has no map 'Nowhere'"},
                               {"Broken", "Broken.txt: line 6: row of 1 characters, 2 expected"},
                               {"Renamed", "Renamed.txt: the map line names 'Other'"}}) {
        // A new capture for each name, so every failure is held to exactly one error of its own.
        engine::LogCapture log;
        auto load = BattleMapLoader::LoadAsync(name);
        Frames(2);
        EXPECT_TRUE(load->IsDone()) << name;
        // A failed load still counts as done. Callers have to look at succeeded before they touch
        // the root, which stays empty.
        EXPECT_FALSE(load->succeeded) << name;
        EXPECT_EQ(load->error, error);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << name;
        EXPECT_FALSE(load->root);
    }
    Frames(1);
    // Compared after a further frame, so an object that a failed load adds late is caught too.
    EXPECT_EQ(Roots(), roots);
    EXPECT_FALSE(TileMapManager::Instance);
    // Listeners must not hear of a board that was never built.
    EXPECT_EQ(listener->setups, 0);
}
