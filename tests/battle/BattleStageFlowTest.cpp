/*
 * Plays whole stage battles on the fixture's harness and checks what its parts recorded: spawns
 * with their frames, log lines, backend calls and opened popups. A test first prepares tables,
 * backend answers and the battle record, then calls Start, then steps frames with RunUntil or
 * RunFrames, and reads the records last. RunUntil takes a frame limit, so a battle that never
 * reaches the awaited state fails the test instead of hanging it. Extra table rows have to be
 * loaded before the stage is looked up, because the battle record is built from the row found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BattleFlowFixture.h"
#include "battle/TileMapManager.h"
#include "engine/Files.h"
#include "engine/SoundFiles.h"
#include "framework/SoundManager.h"

namespace {

// A stage row of the sample's first chapter on Stage_Cemetery, playing the given groups.
std::string StageLine(int id, const std::string& groups) {
    // Groups are joined by a slash, one per wave: "9001/9002" makes a stage of two waves. The row
    // ends in a newline, so rows can be joined to form one table text.
    return std::to_string(id) + ",330001,1,99,0,25,50,Stage_Cemetery,Cemetery,BattleBGM_01," + groups +
           ",1,0,5,1,1,7,11\n";
}

bool OnCells(engine::Vector3 p, const std::vector<engine::Vector3Int>& cells) {
    // The casts cut the fraction off toward zero, so (2.5, 1, 0) counts as cell (2, 1, 0), and a
    // whole-number position matches its own cell exactly.
    engine::Vector3Int cell{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)};
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

TEST_F(BattleFlowTest, AStagePlaysItsWavesFromTheirCellsAndWinsOnceTheBoardIsClear) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));  // groups of 3, 3, 4
    // The answer is in place before the battle starts, since the battle sends its end by itself
    // while the frames run.
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("StageResult"); }, 20000));

    // The loop below indexes ten spawns, so a wrong count has to stop the test here.
    ASSERT_EQ(h->monsters->spawns.size(), 10u);
    const TileMapManager* board = TileMapManager::Instance.Get();
    ASSERT_TRUE(board);
    for (std::size_t i = 0; i < 10; ++i) {
        // With groups of 3, 3 and 4, spawns 0 to 2 belong to wave 1, 3 to 5 to wave 2 and 6 to 9
        // to wave 3.
        const auto& cells = i < 3 ? board->List_Wave1Pos() : i < 6 ? board->List_Wave2Pos() : board->List_Wave3Pos();
        EXPECT_TRUE(OnCells(h->monsters->spawns[i].position, cells)) << "spawn " << i;
        EXPECT_EQ(h->monsters->spawns[i].type, MonsterType::Monster);
    }
    EXPECT_EQ(h->log->Count("battle wave"), 3);
    EXPECT_EQ(h->log->Count("battle start Stage 1001 map=Stage_Cemetery seed=7"), 1);
    EXPECT_EQ(h->EndBody("EndBattle"), (engine::Json{{"stageId", 1001}, {"clear", true}, {"starCount", 3}}));
    EXPECT_TRUE(h->Popup("StageResult 0 3"));
    EXPECT_EQ(h->Shaman()->wins, 1);
    // The end comes once the last monster is gone, not before.
    uint64_t lastDeath = 0;
    // The last monster to spawn need not be the last to die, so the latest death is taken over all
    // ten.
    for (const auto& s : h->monsters->spawns) lastDeath = std::max(lastDeath, s.diesAt);
    EXPECT_GE(engine::Time::FrameCount(), lastDeath);
    EXPECT_EQ(h->backend->Calls("EndBattle"), 1);
}

TEST_F(BattleFlowTest, TheSpeedUpBeginsOnTheFifteenthOfThirtySpawnsAndHalvesTheDelay) {
    // The fourth cell of each group row is its number of monsters: 20 in wave 1 and 10 in wave 2,
    // 30 in all, so half is reached at the 15th spawn, still inside wave 1.
    h->LoadTablesWith({{"monstergroup",
                        "9001,10101,1,20,1,0,0,5,0,9,0\n"
                        "9002,10101,1,10,1,0,0,5,0,9,0\n"},
                       {"stage_cemetery", StageLine(9901, "9001/9002")}});
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(9901));
    ASSERT_EQ(info->MaxMonsterCount, 30);
    // A life of 5 frames is shorter than both spawn gaps, 60 and 30 frames.
    h->lifetimeFrames = 5;
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Ended(); }, 20000));

    const auto& spawns = h->monsters->spawns;
    ASSERT_EQ(spawns.size(), 30u);
    ASSERT_EQ(h->screen->speedUps.size(), 1u);  // once only: wave 2 finds it begun
    // Index 14 is the 15th spawn: the speed-up is announced in the very frame that monster
    // appears.
    EXPECT_EQ(h->screen->speedUps[0], spawns[14].frame);
    // The gap before spawn 14 is still 60 frames and the one before spawn 15 is the first of 30.
    // The loop ends at spawn 19 because spawn 20 opens wave 2, and the gap between waves is no
    // spawn delay.
    for (std::size_t i = 1; i < 20; ++i)
        EXPECT_EQ(spawns[i].frame - spawns[i - 1].frame, i < 15 ? 60u : 30u) << "gap before spawn " << i;
    // Wave 2 spawns at the halved delay from its start.
    EXPECT_EQ(spawns[21].frame - spawns[20].frame, 30u);
    // The next wave's cells are shown two spawns before a wave ends.
    EXPECT_EQ(h->screen->marked.size(), 3u);
}

TEST_F(BattleFlowTest, AOneGroupStageNeverOpensTheLaterWavesGates) {
    // Group 11 comes from the regular tables and brings three monsters.
    h->LoadTablesWith({{"stage_cemetery", StageLine(9902, "11")}});
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(9902));
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("StageResult"); }, 20000));
    EXPECT_EQ(h->monsters->spawns.size(), 3u);
    EXPECT_EQ(h->log->Count("battle wave"), 1);
    engine::GameObject* pool = engine::GameObject::Find("GatePool");
    ASSERT_TRUE(pool);
    // This loop passes on an empty pool too, which is why the next check asks for at least one
    // gate.
    for (const auto& gate : pool->Children()) EXPECT_EQ(gate->Name(), "FX_Portal_1");
    EXPECT_FALSE(pool->Children().empty());
}

TEST_F(BattleFlowTest, AContinuedStageRestoresItsAnimalsAndPlaysOnlyTheWavesLeft) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    info->IsContinueGame = true;
    // The wave given here and CurrentWave below agree: waves 1 and 2 count as played, which leaves
    // the group of 4.
    info->InitForContinue(3);
    info->ContinueInfo = std::make_shared<ContinueInfo>();
    info->ContinueInfo->CurrentWave = 3;
    // One animal is saved with its position and its id; the id is what the restored entry is
    // compared with.
    info->ContinueInfo->AnimalInfo = {{engine::Vector3{1, 2, 0}, 1000001}};
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("StageResult"); }, 20000));

    ASSERT_EQ(h->animals->restored.size(), 1u);
    EXPECT_EQ(h->animals->restored[0].second, 1000001);
    EXPECT_FALSE(info->ContinueInfo->IsSetting);
    EXPECT_EQ(h->log->Count("battle wave 3"), 1);
    // Together with the line above this proves that the one wave logged is wave 3, so neither
    // earlier wave was started.
    EXPECT_EQ(h->log->Count("battle wave"), 1);
    ASSERT_EQ(h->monsters->spawns.size(), 4u);
    for (const auto& s : h->monsters->spawns) EXPECT_TRUE(OnCells(s.position, TileMapManager::Instance->List_Wave3Pos()));
    // Half of the 4 monsters left: the phase begins at once, with the banner of a later wave.
    EXPECT_EQ(h->screen->speedUps.size(), 1u);
}

TEST_F(BattleFlowTest, AnEndTheBackendRefusesIsNeverTakenAsGranted) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    h->backend->refusals["EndBattle"] = 1;
    h->Start(info);
    // The wait ends at the first call, not at a popup, because a refused end opens no result.
    ASSERT_TRUE(h->RunUntil([&] { return h->backend->Calls("EndBattle") > 0; }, 20000));
    // The extra 600 frames give a wrong second call, or a late result popup, time to show up.
    h->RunFrames(600);
    EXPECT_EQ(h->backend->Calls("EndBattle"), 1);  // a refusal is final: not sent again
    EXPECT_EQ(h->networkUi->popups, 1);
    EXPECT_FALSE(h->Popup("StageResult"));
}

TEST_F(BattleFlowTest, AnEndLostOnTheWayIsSentAgainUntilAnswered) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    h->backend->answers["EndBattle"] = engine::Json::object();
    // Two sends are lost and the third is answered, hence the three calls expected below.
    h->backend->transportFailures["EndBattle"] = 2;
    h->Start(info);
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("StageResult"); }, 20000));
    EXPECT_EQ(h->backend->Calls("EndBattle"), 3);
    std::set<std::string> ids;
    // The set folds equal ids together, so three calls under one id leave a single element.
    for (const auto& call : h->backend->calls)
        if (call.Name == "EndBattle") ids.insert(call.CallId);
    EXPECT_EQ(ids.size(), 1u) << "one end, sent again under its call id";
    // However often the end was sent, the player sees one popup.
    EXPECT_EQ(h->popups->opened.size(), 1u);
}

TEST_F(BattleFlowTest, AShamanDeathAfterTheWinChangesNothing) {
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(info);
    // The wait stops at the end of the battle, not at the result popup, so that the death below
    // falls between the two.
    ASSERT_TRUE(h->RunUntil([&] { return h->Ended(); }, 20000));
    h->Shaman()->OnDead();
    // The outcome of this wait is not checked here; the last line fails if the popup never came.
    h->RunUntil([&] { return h->Popup("StageResult"); }, 600);
    EXPECT_EQ(h->log->Count("battle end"), 1);
    EXPECT_EQ(h->backend->Calls("EndBattle"), 1);
    EXPECT_TRUE(h->Popup("StageResult 0 3"));
}

TEST_F(BattleFlowTest, AShamanSkinWithoutAFigurePlaysAsTheBasicFigure) {
    // The source knows a single figure and returns null for any other name. It is registered
    // before Start so that the battle's figure lookup meets it.
    engine::BundleTemplates::RegisterSource(BundleNames::Battle_Prefab, [](const std::string& name) {
        return name == "Shaman_Basic_" ? std::make_shared<const engine::Template>(name, [](engine::GameObject&) {})
                                       : std::shared_ptr<const engine::Template>();
    });
    h->model->HasSkin[2] = {{7, true}};  // Shaman_Gold_S7: no such figure
    h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));
    ASSERT_TRUE(h->RunUntil([&] { return h->Playing(); }, 2000));
    ASSERT_TRUE(h->Shaman());
    EXPECT_EQ(h->manager->ShamanObject()->Name(), "Shaman_Basic_");
}

TEST_F(BattleFlowTest, AMapThatCannotBeReadEndsTheBattleBeforeItBeginsAndMissingRowsAreSkipped) {
    // 9903 names a map the bundle lacks; 9904 plays a group whose monster row does not exist.
    h->LoadTablesWith({{"monstergroup", "9003,77777,1,2,1,0,0,5,0,9,0\n"},
                       {"stage_cemetery", "9903,330001,1,99,0,25,50,NoSuchMap,Cemetery,BattleBGM_01,11,1,0,5,1,1,7,11\n" +
                                              StageLine(9904, "9003/11")}});
    h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(9903)));
    // A battle that never begins gives no event to wait for, so a fixed number of frames is run.
    h->RunFrames(300);
    EXPECT_FALSE(h->Playing());
    EXPECT_EQ(h->log->Count("battle wave"), 0);
    EXPECT_TRUE(h->monsters->spawns.empty());

    // The old harness is destroyed before the new one is built. Assigning directly would build the
    // new one first and run the old one's teardown after it.
    h.reset();
    h = std::make_unique<FlowHarness>();
    h->LoadTablesWith({{"monstergroup", "9003,77777,1,2,1,0,0,5,0,9,0\n"},
                       {"stage_cemetery", StageLine(9904, "9003/11")}});
    h->backend->answers["EndBattle"] = engine::Json::object();
    h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(9904)));
    ASSERT_TRUE(h->RunUntil([&] { return h->Popup("StageResult"); }, 20000));
    EXPECT_EQ(h->monsters->spawns.size(), 3u);  // wave 2's three; wave 1's two had no row
    // Wave 1 is still announced although it spawns nothing; missing rows cost monsters, not waves.
    EXPECT_EQ(h->log->Count("battle wave"), 2);
}

// The stage's music is the BattleSound bundle's clip, playing at its file's length (a clip of no
// length would count as over at once).
TEST_F(BattleFlowTest, AStagesMusicPlaysFromTheBattleSoundBundleAtItsFilesLength) {
    const auto cache = std::filesystem::temp_directory_path() / "brackmoor-flow-sound-cache";
    // An assertion that fails further down returns before the clean-up on the last line, so a
    // folder left by an earlier run is cleared first.
    std::filesystem::remove_all(cache);
    engine::AssetBundles::SetCacheFolder(cache.string());
    // The bundle is downloaded into the fresh cache before the battle asks for its music.
    ASSERT_TRUE(engine::AssetBundles::Download({BundleNames::Battle_Sound, "1", ""}));
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));
    // The clip's name stays empty until music has been set, which makes it the sign to wait for.
    ASSERT_TRUE(h->RunUntil([&] { return !sound->LastBGClip().name.empty(); }, 600));
    const engine::AudioClip& music = sound->LastBGClip();
    EXPECT_EQ(music.name, DataManager::AllStages().Find(1001)->ResourceSound);
    EXPECT_EQ(music.bundle, BundleNames::Battle_Sound);
    auto file = engine::AudioClipFile(music);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::filesystem::path(*file).parent_path(), cache / BundleNames::Battle_Sound);
    // The expected length is measured from the cached file itself, so replacing the music does not
    // break the test.
    EXPECT_FLOAT_EQ(music.length, *engine::WavSeconds(*engine::ReadFile(*file)));
    // The condition is never true, so this simply runs all 120 frames.
    h->RunUntil([] { return false; }, 120);
    ASSERT_TRUE(sound->AmbientSource());
    EXPECT_TRUE(sound->AmbientSource()->IsPlaying()) << "still playing two seconds in";
    std::filesystem::remove_all(cache);
}
