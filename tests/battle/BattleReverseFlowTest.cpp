/*
 * Runs reverse battles and daily dungeons through the harness `h`, from table rows to the result
 * popup. A test may load its own rows, then builds a battle info from a row found through
 * DataManager, starts it and runs until a condition holds. The outcome is read from what the
 * harness recorded: spawns in their order, backend calls and bodies, screen counters and log
 * lines. Rows have to be loaded before they are looked up, because the info is built from the row
 * found at that moment.
 */
#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "battle/TileMapManager.h"

namespace {

// A reverse group with the given boss ids, and an Easy reverse row playing it on stage 1001.
std::map<std::string, std::string> ReverseTables(const std::string& bossIds, const std::string& bossLevels) {
    // Both rows carry group id 9101, which ties the reverse row 19901 to this monster group. Boss
    // ids and levels are parallel slash lists, so "10311/10111" with "6/7" means 10311 at level 6
    // and 10111 at level 7; pass as many levels as ids.
    return {{"monstergroup_reverse", "9101,10101/10102,1/2,2/4/6," + bossIds + "," + bossLevels +
                                         ",5/5,7/8,9/9,9/9\n"},
            {"reverse_cemetery", "19901,1001,0,9101,1,0,5,11\n"}};
}

// Spawn positions are float vectors while the map lists integer cells. The plain cast lets the two
// be compared exactly, with one cell equal to one world unit.
engine::Vector3 At(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

}  // namespace

TEST_F(BattleFlowTest, FixedMonstersTakeTheMapsCellsInOrderTheLastOnesTheBosses) {
    h->LoadTablesWith(ReverseTables("10311/10111", "6/7"));  // 10311 has a skill: a Boss; 10111 none
    h->Start(std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(19901)));
    // A fatal assertion, because the spawn checks below mean nothing if the battle never reached
    // play.
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));

    const auto& cells = TileMapManager::Instance->List_EnemyPosition();
    const auto& spawns = h->monsters->spawns;
    // Two bosses and at least one ordinary monster need three cells. It also keeps the unsigned n
    // - 2 below from wrapping round.
    ASSERT_GE(cells.size(), 3u);
    ASSERT_EQ(spawns.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(spawns[i].position, At(cells[i])) << i;
    const std::size_t n = cells.size();
    // Bosses fill the tail in the order of their list: the first id takes cell n - 2 and the
    // second cell n - 1, each with the level at its own place in the level list.
    EXPECT_EQ(spawns[n - 2].id, 10311);
    EXPECT_EQ(spawns[n - 2].level, 6);
    EXPECT_EQ(spawns[n - 2].type, MonsterType::Boss);
    EXPECT_EQ(spawns[n - 1].id, 10111);
    EXPECT_EQ(spawns[n - 1].level, 7);
    EXPECT_EQ(spawns[n - 1].type, MonsterType::Monster);
    // Written as i + 2 < n so that nothing is subtracted from an unsigned size. Either id of the
    // group is accepted, as the test does not fix which one a cell gets.
    for (std::size_t i = 0; i + 2 < n; ++i) EXPECT_TRUE(spawns[i].id == 10101 || spawns[i].id == 10102);
    // About a second between fixed monsters (each arrival effect is waited for).
    EXPECT_GE(spawns[1].frame - spawns[0].frame, 60u);
}

// An id of 0 stands for "no boss" in the group row, so the cells are left to the group's two
// ordinary ids.
TEST_F(BattleFlowTest, AFirstBossIdOfZeroPlacesNoBoss) {
    h->LoadTablesWith(ReverseTables("0", "0"));
    h->Start(std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(19901)));
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    for (const auto& s : h->monsters->spawns) EXPECT_TRUE(s.id == 10101 || s.id == 10102);
}

TEST_F(BattleFlowTest, TheLastThresholdEndsTheReverseBattleOnceEvenWithTheTimerInTheSameFrame) {
    // An empty object is answer enough for the battle to go on to its result popup.
    h->backend->answers["EndReverseBattle"] = engine::Json::object();
    h->Start(std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001)));
    h->manager->UpdateReverseGoalCount();  // before the battle runs: not counted
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    EXPECT_EQ(h->screen->goalCount, 0);
    // The third of these calls reaches the last threshold and ends the battle, which is why three
    // stars are expected below.
    h->manager->UpdateReverseGoalCount();
    h->manager->UpdateReverseGoalCount();
    h->manager->UpdateReverseGoalCount();
    // Offers two stars where the threshold gave three, so the request body shows which ending was
    // taken: the first one.
    h->manager->FinishedReverseBattle(2);  // the timer, in the same frame
    h->manager->UpdateReverseGoalCount();  // a late arrival
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("ReverseResult"); }, 600));
    // Stays at 3 although five calls were made in all: the one before play and the one after the
    // end are both left out.
    EXPECT_EQ(h->screen->goalCount, 3);
    EXPECT_EQ(h->backend->Calls("EndReverseBattle"), 1);
    EXPECT_EQ(h->EndBody("EndReverseBattle"), (engine::Json{{"reverseId", 11001}, {"clear", true}, {"starCount", 3}}));
    EXPECT_TRUE(h->Popup("ReverseResult 0 3"));
    EXPECT_EQ(h->log->Count("battle end Reverse Clear stars=3"), 1);
}

TEST_F(BattleFlowTest, TheTimerWinsWithTheTalismansLitAndLosesWithNone) {
    h->backend->answers["EndReverseBattle"] = engine::Json::object();
    h->Start(std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001)));
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    // The argument is the number of talismans lit, and it becomes the star count sent to the
    // backend: 2 in, starCount 2 out.
    h->manager->FinishedReverseBattle(2);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("ReverseResult"); }, 600));
    EXPECT_EQ(h->Body("EndReverseBattle")["starCount"], 2);
    EXPECT_FALSE(h->Playing());

    h.reset();  // one engine at a time
    // The reset has to come first. Assigning directly would construct the new harness while the
    // old one was still alive.
    h = std::make_unique<FlowHarness>();
    h->Start(std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001)));
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    h->manager->FinishedReverseBattle(0);
    // A lost battle sends no end request, so a fixed stretch of frames is run to give an unwanted
    // request time to show up.
    h->RunFrames(120);
    EXPECT_EQ(h->Shaman()->deaths, 1);
    EXPECT_EQ(h->backend->Calls("EndReverseBattle"), 0);
    EXPECT_EQ(h->log->Count("battle end Reverse Fail stars=0"), 1);
}

TEST_F(BattleFlowTest, ATileDungeonSpawnsEachWavesMonsterAndBossesByTheBossIdCount) {
    // One boss id: a boss on wave 3 only. 4/4/4 monsters: 12 in all.
    h->LoadTablesWith({{"dailydungeon", "9201,331000,0,0,2,0,1000,1,5,10101/10102/10103,2/3/4,1/1/1,10111,5,4/4/4\n"}});
    auto info = std::make_shared<DailyDungeonBattleInfo>(*DataManager::DailyDungeons().Find(9201));
    // The total covers ordinary monsters, 4 + 4 + 4. The boss is not part of it, which is why 13
    // spawns are expected further down.
    EXPECT_EQ(info->TotalClearCount, 12);
    h->lifetimeFrames = 5;
    h->backend->answers["EndDailyDungeonBattle"] = {{"RemainCount", 2}};
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("DailyDungeonResult"); }, 20000));

    const auto& spawns = h->monsters->spawns;
    ASSERT_EQ(spawns.size(), 13u);
    // Integer division turns the spawn index into a wave: 0 to 3 give 10101 at level 2, 4 to 7
    // give 10102 at level 3, and 8 to 11 give 10103 at level 4.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(spawns[static_cast<std::size_t>(i)].id, 10101 + i / 4);
        EXPECT_EQ(spawns[static_cast<std::size_t>(i)].level, 2 + i / 4);
    }
    // The thirteenth spawn: the boss arrives after the ordinary monsters of its wave.
    EXPECT_EQ(spawns[12].id, 10111);
    EXPECT_EQ(spawns[12].type, MonsterType::Boss);
    EXPECT_EQ(spawns[12].level, 5);
    // Half of 12 is the 6th spawn, in wave 2: the start of wave 2 (after 4) comes first.
    ASSERT_EQ(h->screen->speedUps.size(), 1u);
    // Index 4 is the first spawn of wave 2. A speed-up tied to the sixth spawn would carry the
    // frame of spawns[5] instead.
    EXPECT_EQ(h->screen->speedUps[0], spawns[4].frame);
    EXPECT_EQ(h->EndBody("EndDailyDungeonBattle"), (engine::Json{{"dailyDungeonId", 9201}, {"clear", true}}));
    EXPECT_EQ(h->model->DailyDungeonPlayCount, 2);  // the answer is applied
    EXPECT_TRUE(h->Popup("DailyDungeonResult 0 3"));
    EXPECT_EQ(h->log->Count("] battle start DailyDungeon 9201 map=DailyDungeon_"), 1);
}

// Past wave 3 the boss element runs past a list of 2 or 3 ids: the last id (and level) stands in.
TEST_F(BattleFlowTest, ATileDungeonPastItsBossListGivesTheLastBossOnEveryLaterWave) {
    struct Case {
        int id;
        const char* line;
        std::vector<std::pair<int, int>> bosses;   // (id, level) in the order of their waves
    };
    // Both rows have four waves. Two boss ids give three bosses, the second id twice; three ids
    // give four bosses, the third id twice, so there is one on each wave.
    const Case cases[] = {
        {9203, "9203,331000,0,0,2,0,1000,1,5,10101/10102/10103/10104,2/3/4/5,1/1/1/1,10104/10111,6/7,1/1/1/1\n",
         {{10104, 6}, {10111, 7}, {10111, 7}}},
        {9204, "9204,331000,0,0,2,0,1000,1,5,10101/10102/10103/10104,2/3/4/5,1/1/1/1,10101/10104/10111,6/7/8,1/1/1/1\n",
         {{10101, 6}, {10104, 7}, {10111, 8}, {10111, 8}}},
    };
    for (const Case& c : cases) {
        // Puts the dungeon id into any failure message, since both cases run through the same
        // assertions.
        SCOPED_TRACE(c.id);
        h.reset();  // one engine at a time
        h = std::make_unique<FlowHarness>();
        h->LoadTablesWith({{"dailydungeon", c.line}});
        h->lifetimeFrames = 5;
        h->backend->answers["EndDailyDungeonBattle"] = engine::Json::object();
        h->Start(std::make_shared<DailyDungeonBattleInfo>(*DataManager::DailyDungeons().Find(c.id)));
        ASSERT_TRUE(h->RunUntil([&] { return h->Popup("DailyDungeonResult"); }, 20000));
        std::vector<std::pair<int, int>> bosses;
        std::vector<int> waves;
        for (const auto& spawn : h->monsters->spawns) {
            // Bosses are picked by type, not id, because 10104 in the first row and 10101, 10104
            // in the second are ordinary monsters of the same dungeon too.
            if (spawn.type != MonsterType::Boss) continue;
            bosses.push_back({spawn.id, spawn.level});
            waves.push_back(spawn.wave);
        }
        EXPECT_EQ(bosses, c.bosses);
        // Waves count from 1, so the fourth and last wave is 4.
        EXPECT_EQ(waves.back(), 4);
    }
}

TEST_F(BattleFlowTest, AReverseDungeonPutsItsBossesOnTheLastCellsAndWinsByTheTimer) {
    h->LoadTablesWith({{"dailydungeon", "9202,331000,0,0,2,0,1000,1,0,10101/10102,2/3,1/1,10104/10111,5/6,3/6/9\n"}});
    auto info = std::make_shared<DailyDungeonBattleInfo>(*DataManager::DailyDungeons().Find(9202));
    // The placement on map cells and the finishing call used below belong to the reverse kind of
    // dungeon, so a row read as a tile dungeon must stop the test here.
    ASSERT_TRUE(info->IsReverse);
    h->backend->answers["EndDailyDungeonBattle"] = engine::Json::object();
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    const auto& cells = TileMapManager::Instance->List_EnemyPosition();
    const auto& spawns = h->monsters->spawns;
    ASSERT_EQ(spawns.size(), cells.size());
    const std::size_t n = cells.size();
    EXPECT_EQ(spawns[n - 2].id, 10104);
    EXPECT_EQ(spawns[n - 2].level, 5);
    EXPECT_EQ(spawns[n - 1].id, 10111);
    EXPECT_EQ(spawns[n - 1].level, 6);
    // One star is enough to win by the timer, and that 1 comes back as the last number of the
    // popup text.
    h->manager->FinishedDailyDungeonReverseBattle(1);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("DailyDungeonResult"); }, 600));
    EXPECT_TRUE(h->Popup("DailyDungeonResult 0 1"));
}
