/*
 * Runs two long battles in the full scene and checks the recorded spawns: the endless wave on a
 * small replaced stage table, and a versus battle on the sample tables. Both tests prepare tables,
 * cards and decks first, then call Start, then run frames until a late wave is reached. After that
 * they go through the fake spawners' records, which hold wave, level, type and position of each
 * spawn. Neither battle may have ended by then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleFlowFixture.h"
#include "battle/TileMapManager.h"

namespace {

// Also used alone as the whole text of the desert and volcano tables. That leaves them without
// rows, so the rows made by Stage() are the only stages the battle can pick from.
const char* STAGE_HEADER =
    "ID,name,chapter,stage,level,gold_min,gold_max,resource_map_name,background_name,resource_sound,monster_group,"
    "first_clear_item_type,first_clear_item_id,first_clear_item_count,reward_group,heart_consume_count,create_count,"
    "get_exp\n";

// Builds one row with the header's 18 columns in the same order. The groups text lands in
// monster_group, and the tail gives, among others, a heart cost of 1, a create_count of 7 and 11
// experience. A comma inside groups would shift those last columns.
std::string Stage(int id, int chapter, int stage, int level, const std::string& groups) {
    return std::to_string(id) + ",330001," + std::to_string(chapter) + "," + std::to_string(stage) + "," +
           std::to_string(level) + ",25,50,Stage_Cemetery,Cemetery,BattleBGM_01," + groups + ",1,0,5,1,1,7,11\n";
}

engine::Vector3 At(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

}  // namespace

TEST_F(BattleFlowTest, TheEndlessWavePlaysEachEasyStageOnceThenLoopsTheLastOnesOneLevelHigherEachCycle) {
    // Easy stages 1 (chapter 1), 146 (chapter 4) and 147 (chapter 6), one Normal stage; group 11 is
    // three of monster 10101 at Easy level 1, MonsterCreateDelay 3.
    h->LoadTablesWith({}, {{"stage_cemetery", std::string(STAGE_HEADER) + Stage(9001, 1, 1, 0, "11") +
                                                  Stage(9002, 4, 146, 0, "11") + Stage(9003, 6, 147, 0, "11") +
                                                  Stage(9004, 1, 1, 1, "12")},
                           {"stage_desert", STAGE_HEADER},
                           {"stage_volcano", STAGE_HEADER}});
    auto info = std::make_shared<InfiniteWaveBattleInfo>();
    h->Start(info);
    // Waits for the start of wave 154, so waves 151 to 153 have done their spawning. Wave 154
    // itself has only begun, which is why the table of expected spawns stops at 153.
    ASSERT_TRUE(h->RunUntil([&] { return h->log->Count("battle wave 154") > 0; }, 40000));

    std::vector<std::string> waves;
    // The prefix "battle wave " is 12 characters long, so the text after it is the bare wave
    // number.
    for (const auto& line : h->log->lines)
        if (auto at = line.find("battle wave "); at != std::string::npos) waves.push_back(line.substr(at + 12));
    EXPECT_EQ(waves, (std::vector<std::string>{"1", "146", "147", "151", "152", "153", "154"}));
    EXPECT_EQ(h->screen->waves.front(), 1);

    // After stage 147 the numbering goes on at 151 and the last two stages alternate, recognisable
    // by their increase of 2 and 3. Waves 151 and 152 repeat 146 and 147 at level 2, and wave 153
    // is 146 again at level 3.
    struct Expect {
        int wave, level, increase;
    } expected[] = {{1, 1, 1}, {146, 1, 2}, {147, 1, 3}, {151, 2, 2}, {152, 2, 3}, {153, 3, 2}};
    for (const auto& e : expected) {
        int seen = 0;
        for (const auto& s : h->monsters->spawns) {
            if (s.wave != e.wave) continue;
            ++seen;
            EXPECT_EQ(s.id, 10101);
            EXPECT_EQ(s.level, e.level) << "wave " << e.wave;
            EXPECT_EQ(s.increase, e.increase) << "wave " << e.wave;
            // Endless monsters appear on the cells of the first wave list whatever the wave
            // number, 153 included.
            EXPECT_TRUE(std::find(TileMapManager::Instance->List_Wave1Pos().begin(),
                                  TileMapManager::Instance->List_Wave1Pos().end(),
                                  engine::Vector3Int{static_cast<int>(s.position.x), static_cast<int>(s.position.y), 0}) !=
                        TileMapManager::Instance->List_Wave1Pos().end());
        }
        EXPECT_EQ(seen, 3) << "wave " << e.wave;
    }
    // InfiniteWaveCreateDelayValue 3/2/1.5/1: a group delay of 3 spawns every 2 s.
    EXPECT_EQ(h->monsters->spawns[1].frame - h->monsters->spawns[0].frame, 120u);
    // The first chapter change leaves half the tile allowance (10 / 2).
    EXPECT_EQ(info->SummonCount, 5);
    EXPECT_FALSE(h->Ended());  // an empty board between waves ends nothing
}

TEST_F(BattleFlowTest, VersusWavesRaiseMonsterLevelsByBothDecksAndTheWaveAndSpawnOnBothSides) {
    // The player's strongest versus card is level 9, the opponent's level 10: a deck bonus of 4.
    h->Hold(2000001, 9);
    // Weaker than the level 9 card in the same deck, so it must not lower the bonus, which goes by
    // the strongest card.
    h->Hold(2000002, 3);
    // The versus deck is the one PvPDeckIndex points at, so index and deck have to be set
    // together.
    h->model->Decks[1] = {2000001, 2000002, 0, 0, 0};
    h->model->PvPDeckIndex = 1;
    EnemyUserData enemy;
    enemy.ID = "opponent";
    enemy.Nickname = "Rival";
    enemy.PvPPoint = 120;
    for (int id : {1000001, 3000001}) {
        CardData card;
        card.ID = id;
        card.Level = 10;
        enemy.HasCard[id] = card;
    }
    // Must come before Start, when the spawners receive their copy of it.
    h->lifetimeFrames = 5;
    h->Start(std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{1000001, 3000001, 0, 0, 0}));
    ASSERT_TRUE(h->RunUntil([&] { return h->manager && h->manager->PVPWave() >= 8; }, 40000));

    const TileMapManager& board = *TileMapManager::Instance;
    // The reference stays valid after the temporary pointer is gone, because the game manager's
    // NextBattleInfo still owns the record.
    const PVPBattleInfo& info = *std::dynamic_pointer_cast<PVPBattleInfo>(h->game->NextBattleInfo);
    for (const auto& side : {h->monsters, h->enemyMonsters}) {
        const bool player = side == h->monsters;
        for (const auto& s : side->spawns) {
            if (s.pvpWave == 1) {
                // Group level 1 plus the deck bonus 4 gives 5; the wave adds nothing yet. In wave
                // 5 below it adds 2 for ordinary monsters, giving 9, while the boss stays at 7.
                EXPECT_EQ(s.level, 1 + 4);  // group 501 levels 1/1
                if (!player) {
                    EXPECT_EQ(s.position, At(board.EnemyMonsterWave1Pos));
                }
            }
            if (s.pvpWave == 5) {
                const bool boss = s.type == MonsterType::Boss || s.type == MonsterType::EnemyBoss;
                // Row 4 (groups 506, 507): monsters at 3 + 4 + 2, the boss of 507 at 3 + 4.
                EXPECT_EQ(s.level, boss ? 3 + 4 : 3 + 4 + 2) << (player ? "player" : "opponent");
                if (boss) {
                    EXPECT_EQ(s.type, player ? MonsterType::Boss : MonsterType::EnemyBoss);
                }
                // The player's monsters may use any cell of the third wave list. The opponent's
                // side has one fixed cell per stretch of waves, checked for waves 1 and 7.
                if (player) {
                    EXPECT_TRUE(std::find(board.List_Wave3Pos().begin(), board.List_Wave3Pos().end(),
                                          engine::Vector3Int{static_cast<int>(s.position.x), static_cast<int>(s.position.y), 0}) !=
                                board.List_Wave3Pos().end());
                }
            }
            if (s.pvpWave == 7 && !player) {
                EXPECT_EQ(s.position, At(board.EnemyMonsterWave3Pos));
            }
        }
    }
    EXPECT_EQ(info.StageProtoData.size(), 4u);
    // Both sides meet the same number of monsters in every finished wave.
    for (int wave = 1; wave <= 6; ++wave) {
        auto count = [wave](const FakeSpawner* side) {
            return std::count_if(side->spawns.begin(), side->spawns.end(), [wave](const Spawn& s) { return s.pvpWave == wave; });
        };
        EXPECT_EQ(count(h->monsters), count(h->enemyMonsters)) << "wave " << wave;
        // Keeps two sides without any spawns from passing as equal.
        EXPECT_GT(count(h->monsters), 0) << "wave " << wave;
    }
    EXPECT_TRUE(h->Popup("PVPStartInfo"));
    EXPECT_TRUE(h->Popup("PVPRound 7"));
    // The cast succeeds only if the scene built the opponent's shaman through the harness's
    // AddEnemyShaman hook.
    auto* enemyShaman = dynamic_cast<FlowEnemyShaman*>(h->manager->EnemyShaman());
    ASSERT_TRUE(enemyShaman);
    EXPECT_EQ(enemyShaman->plays, 1);
    EXPECT_FALSE(h->Ended());
}
