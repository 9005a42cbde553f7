// The stage battle: up to three waves of one monster group each, from gates on the wave's spawn
// cells, each optionally followed by its group's boss; won when every wave has spawned and no
// monster is left (loading ones included); lost through the shaman. The first stages double as
// the battle tutorial, whose popups interrupt the waves.
#include <memory>

#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

// Runs the whole stage in one sequence: map, tutorial popups, upgrade choice, waves, then the wait
// for the last monster. Each step is awaited, so a popup left open holds back everything after it.
// Without stage data it ends before touching the battle.
Routine BattleManager::CoStageBattleStart() {
    auto* game = GameInstanceManager::Instance.Get();
    auto info = std::dynamic_pointer_cast<StageBattleInfo>(game ? game->NextBattleInfo : nullptr);
    if (!info || !info->StageData) co_return;
    const StageProto& stage = *info->StageData;

    BeginBattle(StageType::Stage, info->Id, stage.ResourceMap);
    // A coroutine returns no value here, so the loader reports success through this shared flag.
    // If it stays false, the stage stops before the screen and waves are set up.
    auto loaded = std::make_shared<bool>(false);
    co_await CoLoadBattleMap(stage.ResourceMap, loaded);
    if (!*loaded) co_return;
    co_await CoDressBattleField(stage.BackgroundMap, stage.ResourceSound, stage.Chapter == Chapter::CoolCemetery);

    const int tutorial = TutorialStep();
    if (auto* screen = Screen()) {
        Coroutine init = screen->CoWaitStageInitialized(tutorial == TUTORIAL_CREATE_ID);
        co_await init;
    }
    if (tutorial == TUTORIAL_CREATE_ID) {
        auto popup = OpenTutorial(POPUP_WELCOME_BATTLE);
        co_await popup;
    } else if (tutorial == TUTORIAL_FINISHED_STAGE1) {
        auto popup = OpenTutorial(POPUP_SELECT_TANKER);
        co_await popup;
    }

    mSpeedUp.Reset();
    // Started but not awaited, so it runs beside the popups and waves that follow.
    StartCoroutine(CoMakeWay());

    // Not offered in the very first tutorial battle, nor once the save says it has been opened.
    if (game && !game->GameSave.IsOpenBattleUpgradePopup && tutorial != TUTORIAL_CREATE_ID) {
        if (auto* popups = Popups()) {
            auto popup = popups->OpenChangeBattleUpgrade();
            co_await popup;
        }
    }
    if (auto* screen = Screen()) {
        Coroutine start = screen->BattleStart();
        co_await start;
    }
    mCurrentCreateMonsterCount = 0;
    // Set only now, after the popups and the screen's start are through, and before any animal is
    // restored or monster spawned.
    mIsPlayBattle = true;

    if (info->ContinueInfo) {
        // Stays true exactly while the saved animals are put back. It must be cleared after the
        // awaited restore and before the first wave.
        info->ContinueInfo->IsSetting = true;
        if (auto* animals = UnitControls::Animals()) {
            Coroutine restore = animals->SetAnimalsOnContinueGame(info->ContinueInfo->AnimalInfo);
            co_await restore;
        }
        info->ContinueInfo->IsSetting = false;
        int wave = info->ContinueInfo->CurrentWave;
        // Resumes at the start of the saved wave and plays the later ones too: a saved 2 skips
        // wave 1 and runs waves 2 and 3. A value outside 1 to 3 runs none.
        if (wave == 1) co_await CoStartWave1(info);
        if (wave >= 1 && wave <= 2) co_await CoStartWave2(info);
        if (wave >= 1 && wave <= 3) co_await CoStartWave3(info);
    } else {
        MarkWavePoints(1);
        co_await engine::WaitForSeconds(3);
        co_await CoStartWave1(info);
        // The lesson sits between the waves, so wave 2 does not open its gates until it is
        // finished.
        if (tutorial == TUTORIAL_CREATE_ID)
            if (auto* screen = Screen()) {
                Coroutine lesson = screen->CoWaitTutorial();
                co_await lesson;
            }
        co_await CoStartWave2(info);
        co_await CoStartWave3(info);
    }

    while (MonsterCount() > 0) co_await engine::NextFrame();
    // Reached only with no monster left. DecideBattle has the last word: if it returns false, no
    // victory is sent.
    if (DecideBattle()) StartCoroutine(CoFinishStageBattle(info));
}

Routine BattleManager::CoStartWave1(std::shared_ptr<StageBattleInfo> info) {
    const auto cells = GetWave(1);
    co_await CoOpenGates(1, cells);
    co_await CoCreateMonsters(info, 1);
    // Comes after the whole group has spawned, so there are monsters to look at. Stopping and
    // restarting the units must stay paired around the popup, or the battle would remain halted.
    if (TutorialStep() == TUTORIAL_FINISHED_STAGE2) {
        co_await engine::WaitForSeconds(2);
        if (auto* screen = Screen()) screen->InitForTutorial();
        StopUnits();
        auto popup = OpenTutorial(POPUP_SELECT_BASIC_SKILL);
        co_await popup;
        RestartUnits();
    }
    const MonsterGroupProto* group = info->MonsterGroup(1);
    // A BossID of 0 means the group has no boss. The gates close only after the boss, in every
    // wave.
    if (group && group->BossID != 0) co_await CoCreateBoss(info, 1);
    co_await CoCloseGates();
}

Routine BattleManager::CoStartWave2(std::shared_ptr<StageBattleInfo> info) {
    // A stage with a single group leaves here before any gate opens; wave 3 does the same with
    // fewer than three groups.
    if (info->StageData->MonsterGroupID.size() < 2) co_return;
    const auto cells = GetWave(2);
    co_await CoOpenGates(2, cells);
    const int tutorial = TutorialStep();
    if (tutorial == TUTORIAL_CREATE_ID) {
        if (auto* screen = Screen())
            if (auto hint = screen->MoveSummon()) co_await *hint;
    } else if (tutorial == TUTORIAL_FINISHED_STAGE2 && engine::Time::TimeScale() == 1.0f) {
        StopUnits();
        auto popup = OpenTutorial(POPUP_QUICKLY_MODE);
        co_await popup;
        // Called while the units are still stopped, so they restart only after the button's action
        // is done.
        if (auto* screen = Screen()) screen->OnClickQuickly();
        RestartUnits();
    }
    co_await CoCreateMonsters(info, 2);
    const MonsterGroupProto* group = info->MonsterGroup(2);
    if (group && group->BossID != 0) co_await CoCreateBoss(info, 2);
    co_await CoCloseGates();
}

Routine BattleManager::CoStartWave3(std::shared_ptr<StageBattleInfo> info) {
    if (info->StageData->MonsterGroupID.size() < 3) co_return;
    const MonsterGroupProto* group = info->MonsterGroup(3);
    const bool hasBoss = group && group->BossID != 0;
    const auto cells = GetWave(3);
    co_await CoOpenGates(3, cells);
    co_await CoCreateMonsters(info, 3);
    if (hasBoss) co_await CoCreateBoss(info, 3);
    co_await CoCloseGates();
}

// Spawns ClearCount monsters, each drawn at random from the group's list, with a delay between
// them. It returns after the last spawn and does not wait for the monsters to die.
Routine BattleManager::CoCreateMonsters(std::shared_ptr<StageBattleInfo> info, int wave) {
    mCurrentWave = wave;
    engine::Trace::Line("battle", "wave " + std::to_string(wave));
    const MonsterGroupProto* group = info->MonsterGroup(wave);
    if (!group) {
        engine::Log::Error("BattleManager: stage " + std::to_string(info->Id) + " has no monster group for wave " +
                           std::to_string(wave) + "; the wave is skipped");
        // Ends only this coroutine. The caller then finds no group, hence no boss, and still
        // closes the gates.
        co_return;
    }
    const int count = group->ClearCount;
    const int total = info->MaxMonsterCount;
    // The count runs on over all waves and leaves bosses out, since only the loop below raises it.
    if (mSpeedUp.StartWave(wave, mCurrentCreateMonsterCount, total))
        if (auto* screen = Screen()) screen->SpeedUp();
    // Read after StartWave, so a speed-up that begins with this wave counts: a delay of 2 seconds
    // becomes 1.
    float delay = group->MonsterCreateDelay * (mSpeedUp.Active() ? 0.5f : 1.0f);
    // Keeps the random draw below from indexing an empty list.
    if (group->MonsterIDs.empty()) {
        engine::Log::Error("BattleManager: monster group " + std::to_string(group->ID) + " names no monster");
        co_return;
    }

    for (int i = 0; i < count; ++i) {
        int index = mRandom.Range(0, static_cast<int>(group->MonsterIDs.size()));
        int id = group->MonsterIDs[static_cast<std::size_t>(index)];
        // The level is looked up by the place in the list, not by the monster's id, so the same
        // index must serve both.
        int level = GetMonsterLevel(*info, wave, index);
        SpawnMonster(id, level, GetWavePos(wave), MonsterType::Monster, 1, false);
        ++mCurrentCreateMonsterCount;
        if (mSpeedUp.AfterSpawn(mCurrentCreateMonsterCount, total)) {
            if (auto* screen = Screen()) screen->SpeedUp();
            // The delay was fixed before the loop, so a speed-up that sets in during the wave has
            // to halve it here for the remaining spawns.
            delay *= 0.5f;
        }
        // True once, with two monsters still to come: for a count of 10 at i = 7, right after the
        // eighth spawn. The next wave's points are thus shown before this wave is complete.
        if (count == i + 3) MarkWavePoints(wave + 1);
        // No delay after the last monster, so the boss or the closing of the gates follows
        // directly.
        if (i + 1 == count) break;
        co_await engine::WaitForSeconds(delay);
    }
}

Routine BattleManager::CoCreateBoss(std::shared_ptr<StageBattleInfo> info, int wave) {
    const MonsterGroupProto* group = info->MonsterGroup(wave);
    if (!group) co_return;
    int level = GetBossLevel(*info, wave);
    if (auto* screen = Screen()) {
        Coroutine banner = screen->ShowBoss();
        // The boss appears only after the banner has finished.
        co_await banner;
    }
    SpawnMonster(group->BossID, level, GetWavePos(wave), MonsterType::Boss, 1, false);
    // Holds the gates open for another second, as the caller closes them when this returns.
    co_await engine::WaitForSeconds(1);
}

// Announces the victory, reports it to the server and shows the result popup only if a reply came.
Routine BattleManager::CoFinishStageBattle(std::shared_ptr<StageBattleInfo> info) {
    RaiseFinishBattle();
    auto* shaman = Shaman();
    if (shaman) shaman->WinBattle();
    // Taken before the request, because the server is told this number. Without a shaman it is 3.
    int stars = shaman ? shaman->GetStars() : 3;
    TraceEnd("Clear", stars);
    auto end = std::make_shared<BattleEndResult<ResponseBattleEnd>>();
    co_await CoSendBattleEnd<RequestBattleEnd, ResponseBattleEnd>(RequestBattleEnd(info->Id, true, stars), true, end);
    if (!end->Response) co_return;
    if (auto* popups = Popups()) {
        // The popup applies the rewards.
        shaman = Shaman();
        // The shaman is looked up again because the request suspended this coroutine and the
        // earlier pointer may be stale. If it is gone, the stars already sent are shown.
        popups->OpenStageResult(BattleFinishType::Clear, shaman ? shaman->GetStars() : stars, end->Response);
    }
    co_await engine::NextFrame();
}
