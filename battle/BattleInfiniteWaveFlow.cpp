// The endless wave: every Easy stage once, in table order, each one wave numbered by its stage
// number; then for ever the Easy stages numbered above 145 as waves 151, 152, ... with monster
// levels one higher each cycle. Spawn delays come from the settings, monster strength from the
// chapter's increase value. No victory: the shaman's death ends it and reports the wave reached.
#include <memory>
#include <vector>

#include "backend/AnalyticsHelper.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

namespace {
// The comparison is strict: stage 145 is played once, and stage 146 is the first that can repeat.
constexpr int LOOP_FROM_STAGE = 145;
constexpr int LOOP_FIRST_WAVE = 151;
}  // namespace

int BattleManager::GetIncreaseValue(int chapter) {
    return WaveRules::InfiniteIncreaseValue(chapter, DataManager::GameSettings().InfiniteWaveIncreaseValue);
}

float BattleManager::GetCreateDelay(float delay) {
    return WaveRules::InfiniteCreateDelay(delay, DataManager::GameSettings().InfiniteWaveCreateDelayValue);
}

// Does nothing unless the next battle is an endless one. The map, the field's dressing and the
// screen's preparation are each awaited in turn, so no monster enters before the screen's own
// start has finished.
Routine BattleManager::CoInfiniteWaveBattleStart() {
    auto* game = GameInstanceManager::Instance.Get();
    auto info = std::dynamic_pointer_cast<InfiniteWaveBattleInfo>(game ? game->NextBattleInfo : nullptr);
    if (!info) co_return;

    BeginBattle(StageType::InfiniteWave, info->Id, INFINITE_WAVE_RESOURCE_MAP);
    // CoLoadBattleMap reports through this shared flag; if it is still false after the wait, the
    // start is given up.
    auto loaded = std::make_shared<bool>(false);
    const std::string map = INFINITE_WAVE_RESOURCE_MAP, background = INFINITE_WAVE_BACKGROUND_MAP, sound = INFINITE_SOUND;
    co_await CoLoadBattleMap(map, loaded);
    if (!*loaded) co_return;
    if (auto* screen = Screen()) screen->SetupWave(1);
    co_await CoDressBattleField(background, sound, false);
    // Started without being awaited, so it runs alongside the screen's preparation below.
    StartCoroutine(CoMakeWay());
    // The screen is asked for again after each wait instead of being held across it, so every step
    // handles a missing screen by itself.
    if (auto* screen = Screen()) {
        Coroutine init = screen->CoWaitInfiniteWaveInitialized();
        co_await init;
    }
    info->SetupCreateTileCount(false);
    if (auto* screen = Screen()) {
        Coroutine start = screen->BattleStart();
        co_await start;
    }
    co_await CoPlayingWave();
    while (MonsterCount() > 0) co_await engine::NextFrame();
    StartCoroutine(CoWaitBattleEnd());
}

// Plays in two parts: one pass over the Easy table, which also collects the rows to repeat, then
// the repeating part over those rows.
Routine BattleManager::CoPlayingWave() {
    mIsPlayBattle = true;
    const auto gateCells = GetWave(1);
    co_await CoOpenGates(3, gateCells);
    auto* game = GameInstanceManager::Instance.Get();
    auto info = std::dynamic_pointer_cast<InfiniteWaveBattleInfo>(game ? game->NextBattleInfo : nullptr);

    std::vector<StageProto> loop;
    // Starting from Cemetery means that leading rows of that chapter do not count as a chapter
    // change; the tile count is refreshed at the first row of a different chapter.
    Chapter chapter = Chapter::Cemetery;
    const auto easy = DataManager::Stages(StageLevel::Easy);
    for (const auto& [id, row] : easy) {
        if (row.Chapter != chapter) {
            if (info) info->SetupCreateTileCount(true);
            if (auto* screen = Screen()) screen->UpdateCreateTileCount();
            chapter = row.Chapter;
        }
        // Collected during the first pass, in table order. If the table ends at stage 150, stages
        // 146 to 150 return as waves 151 to 155 with a level bonus of 1, then as 156 to 160 with a
        // bonus of 2.
        if (row.Stage > LOOP_FROM_STAGE) loop.push_back(row);
        // Set before the stage is played, because CoWaitBattleEnd sends this number as the wave
        // reached.
        mCurrentWave = row.Stage;
        engine::Trace::Line("battle", "wave " + std::to_string(mCurrentWave));
        if (auto* screen = Screen()) screen->SetupWave(mCurrentWave);
        co_await CoPlayInfiniteStage(row, 0, GetIncreaseValue(static_cast<int>(row.Chapter)));
    }

    int wave = LOOP_FIRST_WAVE;
    // The loop has no exit condition of its own. The bonus rises once per cycle, while the wave
    // number runs on across cycles.
    for (int levelBonus = 1;; ++levelBonus) {
        for (const auto& row : loop) {
            mCurrentWave = wave;
            engine::Trace::Line("battle", "wave " + std::to_string(mCurrentWave));
            if (auto* screen = Screen()) screen->SetupWave(mCurrentWave);
            co_await CoPlayInfiniteStage(row, levelBonus, GetIncreaseValue(static_cast<int>(row.Chapter)));
            ++wave;
        }
        // When no row was collected the inner loop never waits, and this pause is what keeps the
        // endless loop from holding up the frame.
        co_await engine::NextFrame();
    }
}

// Plays one stage: for each group its ClearCount of monsters, then its boss if it has one. The row
// is taken by value, so the routine owns its copy across the waits.
Routine BattleManager::CoPlayInfiniteStage(StageProto row, int levelBonus, int increase) {
    for (int groupId : row.MonsterGroupID) {
        const MonsterGroupProto* found = DataManager::MonsterGroups().Find(groupId);
        if (!found || found->MonsterIDs.empty()) {
            engine::Log::Error("BattleManager: stage " + std::to_string(row.ID) + " names no playable monster group " +
                               std::to_string(groupId) + "; it is skipped");
            // Skips the whole group, its boss included, and goes on with the next one.
            continue;
        }
        // Copied so that the waits below do not depend on the table's own row staying in place.
        const MonsterGroupProto group = *found;
        const float delay = GetCreateDelay(group.MonsterCreateDelay);
        for (int j = 0; j < group.ClearCount; ++j) {
            SpawnEndlessMonster(group, levelBonus, increase);
            // The wait follows the last monster too. With a ClearCount of 3 and a delay of 2
            // seconds, monsters enter at 0, 2 and 4, and the boss or the next group is not reached
            // before 6.
            co_await engine::WaitForSeconds(delay);
        }
        // A BossID of 0 means no boss. Otherwise the banner is awaited first, and the boss still
        // enters when there is no screen to show it.
        if (group.BossID != 0) {
            if (auto* screen = Screen()) {
                Coroutine banner = screen->ShowBoss();
                co_await banner;
            }
            SpawnEndlessBoss(group, levelBonus, increase);
        }
    }
}

// The same random index picks the monster and its level, so the two lists are read in parallel.
// The list of ids must not be empty, which CoPlayInfiniteStage has checked. A table level of 12 in
// the second repeat cycle (bonus 2) spawns at 14.
void BattleManager::SpawnEndlessMonster(const MonsterGroupProto& group, int levelBonus, int increase) {
    int index = mRandom.Range(0, static_cast<int>(group.MonsterIDs.size()));
    int level = levelBonus + WaveRules::ElementOrLast(group.Easy_MonsterLevels, index,
                                                      "Easy_MonsterLevels of monster group " + std::to_string(group.ID));
    SpawnMonster(group.MonsterIDs[static_cast<std::size_t>(index)], level, GetWavePos(1), MonsterType::Monster, increase,
                 false);
}

// The bonus is 0 during the first pass, so bosses then have exactly their table level.
void BattleManager::SpawnEndlessBoss(const MonsterGroupProto& group, int levelBonus, int increase) {
    SpawnMonster(group.BossID, levelBonus + group.Easy_BossLevel, GetWavePos(1), MonsterType::Boss, increase, false);
}

Routine BattleManager::CoWaitBattleEnd() {
    // When DecideBattle answers false, nothing is raised, sent or shown.
    if (!DecideBattle()) co_return;
    RaiseFinishBattle();
    if (auto* shaman = Shaman()) shaman->WinBattle();
    auto end = std::make_shared<BattleEndResult<ResponseInfiniteWaveBattleEnd>>();
    co_await CoSendBattleEnd<RequestInfiniteWaveBattleEnd, ResponseInfiniteWaveBattleEnd>(
        RequestInfiniteWaveBattleEnd(mCurrentWave), false, end);
    // No response means the end was refused or there was no network manager; nothing is applied
    // and no result opens.
    if (!end->Response) co_return;
    // The answer arrives unapplied, so it is applied here, before the result popup opens.
    end->Response->Apply();
    AnalyticsHelper::LogInfiniteWaveClear();
    if (auto* popups = Popups()) popups->OpenInfiniteWaveResult();
    co_await engine::NextFrame();
}
