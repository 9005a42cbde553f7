/*
 * Checks the records that describe the next battle, one kind per game mode: what each takes from
 * its table row, from the player's deck and cards, and from the map cells given to
 * SetupBattleInfo. The first test loads the shipped tables itself, the second calls a function on
 * plain numbers, and the rest share BattleRecordTest, whose model and game hold the cards, decks
 * and current battle. Constructors pick the deck and its synergies, so tests that depend on them
 * fill the fixture before making a record. Static lookups such as IsCheckStageItems answer from
 * the battle last passed to SetBattleInfo.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"

// The next battle's record outlives a reload of the tables (the title runs again after a long
// absence), so it must not point into the table set it was made from.
TEST(StageBattleInfo, KeepsItsStageRowAcrossATableReload) {
    engine::Log::SetEchoLevel(99);
    const std::string folder = std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas";
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);
    const StageProto* row = DataManager::AllStages().Find(1001);
    ASSERT_NE(row, nullptr);
    StageBattleInfo info(*row);
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);  // the old set is freed here
    ASSERT_TRUE(info.StageData);
    EXPECT_EQ(info.StageData->ID, 1001);
    EXPECT_EQ(info.Id, 1001);
    // The row pointer belongs to the freed set by now, so the expected name comes from a fresh
    // lookup.
    EXPECT_EQ(info.StageData->Name, DataManager::AllStages().Find(1001)->Name);
    EXPECT_EQ(info.Type, StageType::Stage);
    EXPECT_GT(info.MaxMonsterCount, 0);
}

// With conditions 1/5/9/13, level 6 passes 1 and 5 but not 9, so the index is 1. In 1/5/9, which
// stops short of the cap of 13, levels 9 and 12 drop back to 0. An empty list and a level below
// the first threshold also give 0, so the index alone does not tell whether a threshold was
// reached.
TEST(SynergyBuffIndex, TierOfTheWeakestCard) {
    struct Case {
        std::vector<int> conditions;
        int minLevel;
        int expected;
        // Cases that leave this out use 13; the lists ending in 15 pass their own cap.
        int cap = 13;
    } cases[] = {
        {{1, 5, 9, 13}, 6, 1},
        {{1, 5, 9, 13}, 13, 3},   // the threshold at the cap takes the last tier
        {{1, 5, 9, 13}, 1, 0},
        {{1, 5, 9, 13}, 12, 2},
        {{1, 5, 10, 15}, 7, 1, 15},
        {{1, 5, 10, 15}, 15, 3, 15},
        {{1, 5, 9}, 12, 0},       // no threshold reaches the cap and the last one never matches
        {{1, 5, 9}, 9, 0},
        {{1, 5, 9}, 6, 1},
        {{1, 5, 9}, 0, 0},
        {{5, 9, 13}, 3, 0},       // below the first threshold, even with one at the cap
        {{}, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SynergyBuffIndex(c.minLevel, c.conditions, c.cap), c.expected) << "level " << c.minLevel;
}

class BattleRecordTest : public BattleTest {};

// The lowest of the three levels picks the tier: 12, 25 and 15 count as 12, which passes 10 but
// not 20, so tier 1. A member that is not held gives 0 although the others stand at the cap, and 9
// gives 0 because it passes only the first threshold.
TEST_F(BattleRecordTest, ASynergyTiersByItsWeakestHeldMember) {
    // Sample synergy 4 is cards 2000005, 3000005 and 3000004; thresholds 1/10/20/30, cap 30.
    const SynergyProto& row = *DataManager::Synergies().Find(4);
    // Takes the levels in the order of ids below. Level 0 leaves the card out of the map
    // altogether, which is a different input from a card held at level 0.
    auto held = [](int a, int b, int c) {
        std::map<int, CardData> cards;
        const int levels[] = {a, b, c};
        const int ids[] = {2000005, 3000005, 3000004};
        for (int i = 0; i < 3; ++i) {
            if (levels[i] == 0) continue;   // not held
            CardData card;
            card.ID = ids[i];
            card.Level = levels[i];
            cards[card.ID] = card;
        }
        return cards;
    };
    EXPECT_EQ(SynergyTier(row, held(12, 25, 15)), 1);
    EXPECT_EQ(SynergyTier(row, held(30, 30, 30)), 3);
    EXPECT_EQ(SynergyTier(row, held(30, 0, 30)), 0);
    EXPECT_EQ(SynergyTier(row, held(9, 30, 30)), 0);
}

TEST_F(BattleRecordTest, TheLastSelectedDeckBringsTheSynergiesWhoseCardsItHoldsAll) {
    // Sample synergy 1 is cards 1000001 + 3000001 (hp); synergy 2 is 2000001 + 2000002.
    Hold(1000001, 12);
    Hold(3000001, 25);
    Hold(2000001, 3);
    // Deck 0 differs from deck 1 so that the check on SettingTeam fails if the record ignores
    // LastedSelectTeamIndex and takes the first deck.
    model->Decks[0] = {2000001, 0, 0, 0, 0};
    model->Decks[1] = {1000001, 3000001, 2000001, 2000002, 0};
    game->GameSave.LastedSelectTeamIndex = 1;

    // Made last, because the constructor reads the selected deck and the held cards to choose its
    // synergies.
    StageBattleInfo info(*DataManager::AllStages().Find(1001));
    EXPECT_EQ(info.SettingTeam, model->Decks[1]);
    // 2000002 is in the deck but not held: its synergy has no tier and is not applied.
    ASSERT_EQ(info.ApplySynergies.size(), 1u);
    EXPECT_EQ(info.ApplySynergies[0].ID, 1);
    EXPECT_EQ(info.ApplySynergies[0].CurrentBuffIndex, 1);  // weakest card 12 with conditions 1/10/20/30
}

// The two desert chapters are sand and the other real ones green, while EndStage gets the
// value-initialised colour.
TEST_F(BattleRecordTest, StageTileColourFollowsTheChapter) {
    struct Case {
        Chapter chapter;
        TileColor colour;
    } cases[] = {
        {Chapter::Cemetery, TILE_COLOR_GREEN}, {Chapter::CoolCemetery, TILE_COLOR_GREEN},
        {Chapter::Desert, TILE_COLOR_SAND},    {Chapter::SnowDesert, TILE_COLOR_SAND},
        {Chapter::Jewel, TILE_COLOR_GREEN},    {Chapter::Volcano, TILE_COLOR_GREEN},
        {Chapter::EndStage, TileColor{}},
    };
    for (const auto& c : cases) {
        // A copy of the row, so giving it another chapter leaves the loaded table unchanged.
        StageProto stage = *DataManager::AllStages().Find(1001);
        stage.Chapter = c.chapter;
        EXPECT_EQ(StageBattleInfo(stage).CreateTileColor, c.colour) << static_cast<int>(c.chapter);
        // A reverse row takes its stage's chapter colour, chapter 6 included.
        EXPECT_EQ(StageTileColor(c.chapter), c.colour);
    }
    EXPECT_EQ(ReverseBattleInfo(*DataManager::AllReverses().Find(11001)).CreateTileColor, TILE_COLOR_GREEN);
}

TEST_F(BattleRecordTest, StageWavesAndTheContinueRecount) {
    StageBattleInfo info(*DataManager::AllStages().Find(1001));  // groups 11/12/13: 3, 3 and 4 monsters
    EXPECT_EQ(info.MaxMonsterCount, 10);
    EXPECT_EQ(info.SummonCount, 7);
    // Waves are numbered from 1: with three groups, 3 is the last, and both 0 and 4 give null.
    ASSERT_NE(info.MonsterGroup(3), nullptr);
    EXPECT_EQ(info.MonsterGroup(3)->ID, 13);
    EXPECT_EQ(info.MonsterGroup(0), nullptr);
    EXPECT_EQ(info.MonsterGroup(4), nullptr);

    // Lowered by hand to show that a continue puts the count back to its starting 7.
    info.SummonCount = 1;
    // Only the waves from the given one onward are counted: 3 + 4 = 7 from wave 2, and 4 from wave
    // 3. That SummonCount is 7 as well is a coincidence of the sample data.
    info.InitForContinue(2);
    EXPECT_EQ(info.MaxMonsterCount, 7);
    EXPECT_EQ(info.SummonCount, 7);
    info.InitForContinue(3);
    EXPECT_EQ(info.MaxMonsterCount, 4);
}

TEST_F(BattleRecordTest, ItemsAreReadFromTheNextBattleAndRemovedOneAtATime) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    ItemProto shield;
    shield.ID = 1;
    shield.Type = ItemType::ShamanShield;
    ItemProto time = shield;
    time.ID = 2;
    time.Type = ItemType::TimeUp;
    // Shares its type with the first shield and differs in ID, so the lookups can tell which of
    // the two was found.
    ItemProto shield2 = shield;
    shield2.ID = 3;
    info->SetupItems(shield);
    info->SetupItems(time);
    info->SetupItems(shield2);

    EXPECT_FALSE(BattleInfoBase::IsCheckStageItems(ItemType::ShamanShield));  // not the next battle yet
    // The game and the test share this one record, so items removed through info below are also
    // gone from the static lookups.
    game->SetBattleInfo(info);
    EXPECT_TRUE(BattleInfoBase::IsCheckStageItems(ItemType::ShamanShield));
    EXPECT_FALSE(BattleInfoBase::IsCheckStageItems(ItemType::RespawnDelay));
    EXPECT_EQ(BattleInfoBase::GetStageItems(ItemType::RespawnDelay), nullptr);
    EXPECT_EQ(BattleInfoBase::GetStageItems(ItemType::ShamanShield)->ID, 1);

    // Takes out only the first match, ID 1, so three items become two and the next lookup finds ID
    // 3.
    info->RemoveItem(ItemType::ShamanShield);
    ASSERT_EQ(info->ApplyItems.size(), 2u);
    EXPECT_EQ(BattleInfoBase::GetStageItems(ItemType::ShamanShield)->ID, 3);
    // Removing a type that was never added leaves the list as it was.
    info->RemoveItem(ItemType::RespawnDelay);
    EXPECT_EQ(info->ApplyItems.size(), 2u);
}

TEST_F(BattleRecordTest, ReverseRecordTakesItsGoalsFromTheGroupAndTheMap) {
    ReverseBattleInfo info(*DataManager::AllReverses().Find(11001));  // group 2001: 3/6/9
    EXPECT_EQ(info.Type, StageType::Reverse);
    EXPECT_EQ(info.Id, 11001);
    ASSERT_TRUE(info.StageData);
    EXPECT_EQ(info.StageData->ID, 1001);
    EXPECT_EQ(info.ClearCounts, (std::vector<int>{3, 6, 9}));
    // The goals 3/6/9 are running totals, so the final one is the whole, not their sum of 18.
    EXPECT_EQ(info.TotalClearCount, 9);
    EXPECT_EQ(info.SummonCount, 0);

    // Each cell becomes a key with a count of 0, and entry 0 is the first cell handed in.
    info.SetupBattleInfo({{4, 1, 0}, {4, -2, 0}});
    ASSERT_EQ(info.Dic_GoalInfo.size(), 2u);
    EXPECT_EQ(info.Dic_GoalInfo.EntryAt(0).first, (engine::Vector3Int{4, 1, 0}));
    EXPECT_EQ(*info.Dic_GoalInfo.Find({4, -2, 0}), 0);
}

TEST_F(BattleRecordTest, DailyDungeonWithoutTilesIsPlayedByTheReverseRules) {
    DailyDungeonProto row = *DataManager::DailyDungeons().Find(1000);
    // A tile count of 0 is what switches the dungeon to the reverse rules; its total is then the
    // last goal, 7, as in a reverse record.
    row.TileCount = 0;
    row.ClearCount = {5, 6, 7};
    DailyDungeonBattleInfo reverse(row);
    EXPECT_TRUE(reverse.IsReverse);
    EXPECT_EQ(reverse.SummonCount, 0);
    EXPECT_EQ(reverse.TotalClearCount, 7);

    row.TileCount = 3;
    row.ClearCount = {5, 5, 5};
    DailyDungeonBattleInfo tiles(row);
    EXPECT_FALSE(tiles.IsReverse);
    EXPECT_EQ(tiles.SummonCount, 3);
    // With tiles the goals are added up instead: 5 + 5 + 5 = 15.
    EXPECT_EQ(tiles.TotalClearCount, 15);
    EXPECT_EQ(tiles.CreateTileColor, TILE_COLOR_GREEN);

    tiles.SetupBattleInfo({{1, 1, 0}, {2, 1, 0}});
    // The total of 15 shared between two cells is 7.5, and the whole-number result drops the half.
    EXPECT_EQ(tiles.OnceClearCount, 7);
    EXPECT_EQ(tiles.Dic_GoalInfo.size(), 2u);
    // With no cells there is nothing to divide by, so the share must be 0. The goals of the
    // earlier call must go too, which shows that a second setup replaces the first.
    tiles.SetupBattleInfo({});  // a map without first-wave cells
    EXPECT_EQ(tiles.OnceClearCount, 0);
    EXPECT_TRUE(tiles.Dic_GoalInfo.empty());

    // A value that is no day of the week still makes a record, with the value-initialised colour.
    row.Day = static_cast<DayOfWeek>(9);
    EXPECT_EQ(DailyDungeonBattleInfo(row).CreateTileColor, TileColor{});
}

TEST_F(BattleRecordTest, EndlessRecordHalvesItsTilesOnRequest) {
    InfiniteWaveBattleInfo info;  // InfiniteWaveCreateTileCount 10 in the sample settings
    EXPECT_EQ(info.Type, StageType::InfiniteWave);
    EXPECT_FALSE(info.IsTrialSpeed);
    EXPECT_EQ(info.SummonCount, 10);
    EXPECT_EQ(info.CreateTileColor, TILE_COLOR_GREEN);
    info.SetupCreateTileCount(true);
    EXPECT_EQ(info.SummonCount, 5);
}

TEST_F(BattleRecordTest, VersusRecordChoosesEachSidesSynergiesFromItsOwnDeckAndCards) {
    // Synergy 2 (2000001 + 2000002) is in both decks; synergy 1 only in the lobby deck.
    Hold(1000001, 30);
    Hold(3000001, 30);
    Hold(2000001, 25);
    Hold(2000002, 21);
    model->Decks[0] = {1000001, 3000001, 0, 0, 0};
    model->Decks[2] = {2000001, 2000002, 0, 0, 0};
    // Versus has its own deck index, so deck 2 must be used even though deck 0 would bring synergy
    // 1 with both of its cards held.
    model->PvPDeckIndex = 2;

    EnemyUserData enemy;
    enemy.ID = "opponent";
    for (int id : {2000001, 2000002, 2000003}) {
        CardData card;
        card.ID = id;
        card.Level = 2;
        enemy.HasCard[id] = card;
    }
    // 1000004 is in the opponent's deck but not among its cards: synergy 3 does not apply.
    PVPBattleInfo info(enemy, {2000001, 2000002, 2000003, 1000004, 0});

    EXPECT_EQ(info.Type, StageType::PVP);
    EXPECT_EQ(info.SettingTeam, model->Decks[2]);
    EXPECT_EQ(info.SummonCount, DataManager::GameSettings().PVPSummonCount);
    ASSERT_EQ(info.ApplySynergies.size(), 1u);
    EXPECT_EQ(info.ApplySynergies[0].ID, 2);
    // The weakest own member is 2000002 at level 21, while both of the opponent's are at 2, so the
    // same synergy has index 2 on one side and 0 on the other.
    EXPECT_EQ(info.ApplySynergies[0].CurrentBuffIndex, 2);
    ASSERT_EQ(info.EnemyUserData.ApplySynergies.size(), 1u);
    EXPECT_EQ(info.EnemyUserData.ApplySynergies[0].ID, 2);
    EXPECT_EQ(info.EnemyUserData.ApplySynergies[0].CurrentBuffIndex, 0);
    EXPECT_EQ(info.StageProtoData.size(), DataManager::PVP_Stages().size());
    EXPECT_EQ(info.MonsterProtoData.size(), DataManager::PVP_Monsters().size());
}

TEST_F(BattleRecordTest, ReverseRulesAreAskedOfTheNextBattle) {
    DailyDungeonProto tiles = *DataManager::DailyDungeons().Find(1000);
    DailyDungeonProto noTiles = tiles;
    noTiles.TileCount = 0;
    // The second flag is narrower than the first: a reverse stage sets only reverse, a dungeon
    // without tiles sets both. With no battle set, both answers are false.
    struct Case {
        std::shared_ptr<BattleInfoBase> info;
        bool reverse;
        bool dungeonReverse;
    } cases[] = {
        {nullptr, false, false},
        {std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)), false, false},
        {std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001)), true, false},
        {std::make_shared<DailyDungeonBattleInfo>(tiles), false, false},
        {std::make_shared<DailyDungeonBattleInfo>(noTiles), true, true},
        {std::make_shared<InfiniteWaveBattleInfo>(), false, false},
    };
    for (const auto& c : cases) {
        game->SetBattleInfo(c.info);
        EXPECT_EQ(game->IsReverseBattleInfo(), c.reverse);
        EXPECT_EQ(game->IsDailyDungeonReverse(), c.dungeonReverse);
    }
}
