// The reverse battle: monsters hold fixed cells from the start and the player's animals walk the
// path to the shaman's cell; each arrival counts toward the goal thresholds (talismans). Won with 3
// talismans at the last threshold, or with those lit when the play time runs out; none lit is a
// defeat. The walk, arrivals and respawns are the units'; the timer and counter the screen's.
#include <memory>

#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

// Sets up the reverse battle in order: map, field, screen, portal, monsters, banner. Unlike the
// versus flow it ends once play begins; arrivals and the timer then drive the battle through
// UpdateReverseGoalCount and FinishedReverseBattle.
Routine BattleManager::CoReverseBattleStart() {
    auto* game = GameInstanceManager::Instance.Get();
    auto info = std::dynamic_pointer_cast<ReverseBattleInfo>(game ? game->NextBattleInfo : nullptr);
    if (!info || !info->StageData) {
        engine::Log::Error("BattleManager: the reverse battle has no stage row to play on");
        co_return;
    }
    // A reference into the record, used across several waits; info stays in the routine's frame
    // and keeps the record alive meanwhile.
    const StageProto& stage = *info->StageData;

    BeginBattle(StageType::Reverse, info->Id, stage.ResourceMap);
    auto loaded = std::make_shared<bool>(false);
    co_await CoLoadBattleMap(stage.ResourceMap, loaded);
    if (!*loaded) co_return;
    co_await CoDressBattleField(stage.BackgroundMap, stage.ResourceSound, stage.Chapter == Chapter::CoolCemetery);
    if (auto* screen = Screen()) {
        Coroutine init = screen->CoWaitReverseInitialized();
        co_await init;
    }
    mSpeedUp.Reset();
    StartCoroutine(CoMakeWay());
    if (TutorialStep() == TUTORIAL_CLICK_LOBBY) {
        auto popup = OpenTutorial(POPUP_REVERSE_INFO);
        // Monsters are placed only after this popup has closed.
        co_await popup;
    }
    co_await CoMakePortal();
    co_await CoCreateMonsters(info);
    if (auto* screen = Screen()) {
        Coroutine start = screen->BattleStart();
        co_await start;
    }
    // Raised last: until then UpdateReverseGoalCount ignores arrivals.
    mIsPlayBattle = true;
}

Routine BattleManager::CoMakePortal() {
    const auto cells = GetWave(1);
    co_await CoOpenGates(1, cells);
}

// Fills every enemy position cell with one monster, waiting for the ground effect on a cell before
// going on to the next, so they appear one by one.
Routine BattleManager::CoCreateMonsters(std::shared_ptr<ReverseBattleInfo> info) {
    const ReverseMonsterGroupProto* group =
        info->ReverseData ? DataManager::ReverseMonsterGroups().Find(info->ReverseData->MonsterGroup) : nullptr;
    // Also catches a record without ReverseData, which leaves group null; the read of ReverseData
    // just below depends on this.
    if (!group || group->MonsterIDs.empty()) {
        engine::Log::Error("BattleManager: reverse battle " + std::to_string(info->Id) + " has no monsters to place");
        co_return;
    }
    const StageLevel level = info->ReverseData->Level;
    const auto cells = EnemyPositionCells();
    const int cellCount = static_cast<int>(cells.size());
    // A list whose first entry is 0 counts as having no bosses.
    const bool hasBosses = !group->BossIDs.empty() && group->BossIDs[0] > 0;
    int bossIndex = 0;
    for (int i = 0; i < cellCount; ++i) {
        // Drawn for boss cells too, because the ordinary level found here is handed to
        // ReverseBossLevel.
        int index = mRandom.Range(0, static_cast<int>(group->MonsterIDs.size()));
        int id = group->MonsterIDs[static_cast<std::size_t>(index)];
        int monsterLevel = WaveRules::ReverseMonsterLevel(*group, level, index);
        if (hasBosses && WaveRules::IsBossCell(i, cellCount, static_cast<int>(group->BossIDs.size()))) {
            // Bosses are taken in list order, one for each boss cell, not at random.
            id = group->BossIDs[static_cast<std::size_t>(bossIndex)];
            monsterLevel = WaveRules::ReverseBossLevel(*group, level, bossIndex, monsterLevel);
            ++bossIndex;
        }
        const MonsterProto* row = DataManager::Monsters().Find(id);
        // The type follows from the monster's own skill, not from the cell: a boss ID whose row
        // has no skill spawns as an ordinary monster, and so does an ID with no row.
        MonsterType type = row && row->SkillType != MonsterSkillType::None ? MonsterType::Boss : MonsterType::Monster;
        const auto& cell = cells[static_cast<std::size_t>(i)];
        SpawnMonster(id, monsterLevel, {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)},
                     type, 1, false);
        co_await CoPlayGroundEffect(cell);
    }
}

void BattleManager::UpdateReverseGoalCount() {
    if (!mIsPlayBattle) return;
    auto* screen = Screen();
    // The screen keeps the count; reaching its last threshold is worth the full 3 talismans.
    if (screen && screen->UpdateGoalCount()) FinishedReverseBattle(3);
}

void BattleManager::FinishedReverseBattle(int talismanCount) { FinishByTalismans(talismanCount, false); }

// Shared end of the talisman battles, with dungeon choosing the winning routine. With 2 talismans
// the battle is decided and that routine started; with 0 it is a defeat.
void BattleManager::FinishByTalismans(int talismanCount, bool dungeon) {
    // A battle decided once (the goal and the timer in one frame): the first decision stands.
    if (mIsDecided) return;
    mIsPlayBattle = false;
    if (talismanCount <= 0) {
        if (auto* shaman = Shaman()) {
            // Defeat goes through the shaman's death when there is one, without deciding the
            // battle here; only without a shaman is the failure decided and announced directly.
            shaman->OnDead();
        } else if (DecideBattle()) {
            TraceEnd("Fail", 0);
            RaiseFinishBattle();
        }
        return;
    }
    // Must precede the finishing routine, which does not check for an earlier decision itself.
    if (!DecideBattle()) return;
    StartCoroutine(dungeon ? CoFinishDailyDungeonBattle(talismanCount) : CoWaitFinishReverseBattle(talismanCount));
}

// Announces the win first, then sends the result and waits for the answer. The popup needs the
// response, so without one the routine stops and shows nothing.
Routine BattleManager::CoWaitFinishReverseBattle(int talismanCount) {
    mIsPlayBattle = false;
    RaiseFinishBattle();
    if (auto* shaman = Shaman()) shaman->WinBattle();
    TraceEnd("Clear", talismanCount);
    auto* game = GameInstanceManager::Instance.Get();
    // Falls back to 0 when the battle record is gone.
    int id = game && game->NextBattleInfo ? game->NextBattleInfo->Id : 0;
    auto end = std::make_shared<BattleEndResult<ResponseReverseBattleEnd>>();
    co_await CoSendBattleEnd<RequestReverseBattleEnd, ResponseReverseBattleEnd>(
        RequestReverseBattleEnd(id, true, talismanCount), true, end);
    if (!end->Response) co_return;
    if (auto* popups = Popups()) popups->OpenReverseResult(BattleFinishType::Clear, talismanCount, end->Response);
    co_await engine::NextFrame();
}
