// The daily dungeon: one dungeon row on one of ten dungeon maps drawn at random. With buildable
// tiles it plays like a stage (waves of one monster kind each, bosses on some waves, won when no
// monster is left, health stars); without tiles by the reverse rules (fixed monsters, arrivals,
// timer and talismans). Lost through the shaman.
#include <memory>
#include <string>

#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

namespace {

// What the map's theme decides; a map with no known theme object leaves both names empty.
struct DungeonLook {
    std::string background;
    std::string music;
    bool coolMaterial = false;
};

// The first theme object of the map that exists decides the picture and the music.
DungeonLook LookOfMap() {
    if (engine::GameObject::Find("Cemetery")) return {"Dungeon_Cemetery", "BattleBGM_01", false};
    if (engine::GameObject::Find("CoolCemetery")) return {"Dungeon_Cemetery", "BattleBGM_02", true};
    if (engine::GameObject::Find("Desert")) return {"Dungeon_Desert", "BattleBGM_03", false};
    if (engine::GameObject::Find("SnowDesert")) return {"Dungeon_SnowDesert", "BattleBGM_04", false};
    return {};
}

// Cell coordinates serve directly as world coordinates, so cell (2, 3, 0) becomes (2.0, 3.0, 0.0).
engine::Vector3 CellPosition(engine::Vector3Int cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

}  // namespace

// Runs the battle from map loading to the win. Missing battle info or a failed map load ends it
// before anything is spawned. Both branches set mIsPlayBattle only after the screen's start
// sequence has been awaited.
Routine BattleManager::CoDailyDungeonBattleStart() {
    auto* game = GameInstanceManager::Instance.Get();
    auto info = std::dynamic_pointer_cast<DailyDungeonBattleInfo>(game ? game->NextBattleInfo : nullptr);
    if (!info || !info->ProtoData) co_return;

    // The map is the generator's first draw, so the seed decides it.
    SeedBattle();
    // The upper bound is exclusive, so this gives 1 to 10.
    int number = mRandom.Range(1, 11);
    std::string mapName = "DailyDungeon_" + std::to_string(number);
    TraceStart(StageType::DailyDungeon, info->Id, mapName);
    // The awaited loader returns no value, so it reports success through this shared flag.
    auto loaded = std::make_shared<bool>(false);
    co_await CoLoadBattleMap(mapName, loaded);
    if (!*loaded) co_return;

    DungeonLook look = LookOfMap();
    co_await CoDressBattleField(look.background, look.music, look.coolMaterial);
    if (auto* screen = Screen()) {
        Coroutine init = screen->CoWaitDailyDungeonInitialized();
        co_await init;
    }
    mSpeedUp.Reset();

    // The reverse battle has its monsters standing before the start sequence plays. This routine
    // then returns without waiting for a result; the win comes through
    // UpdateDailyDungeonGoalCount.
    if (info->IsReverse) {
        co_await CoMakePortal();
        co_await CoCreateMonsters(info);
        if (auto* screen = Screen()) {
            Coroutine start = screen->BattleStart();
            co_await start;
        }
        mIsPlayBattle = true;
        co_return;
    }

    // Started without waiting, so it runs alongside the screen's start sequence.
    StartCoroutine(CoMakeWay());
    if (auto* screen = Screen()) {
        Coroutine start = screen->BattleStart();
        co_await start;
    }
    // Must be zero before the first wave, because the speed-up compares this running count with
    // the dungeon's total.
    mCurrentCreateMonsterCount = 0;
    mIsPlayBattle = true;
    // The monster count is tested only after the last wave has been sent out. Testing it earlier
    // would take a cleared field between two waves for a win.
    co_await CoWaitStartWaves(info);
    while (MonsterCount() > 0) co_await engine::NextFrame();
    if (DecideBattle()) {
        auto* shaman = Shaman();
        // With no shaman to ask, the battle counts as three stars.
        StartCoroutine(CoFinishDailyDungeonBattle(shaman ? shaman->GetStars() : 3));
    }
}

Routine BattleManager::CoWaitStartWaves(std::shared_ptr<DailyDungeonBattleInfo> info) {
    // The length of MonsterIds sets the number of waves. Each wave's steps are awaited in turn, so
    // the gates stay open until its monsters and any boss are out.
    const int waves = static_cast<int>(info->ProtoData->MonsterIds.size());
    int gateWave = 1;
    for (int wave = 1; wave <= waves; ++wave) {
        // Past wave 3 the gates stay on the wave-3 cells, and take the wave-3 gate: there is no
        // template of a later wave.
        if (wave <= 3) gateWave = wave;
        const auto cells = GetWave(gateWave);
        co_await CoOpenGates(gateWave, cells);
        co_await CoCreateMonsters(info, wave);
        co_await CoCreateBoss(info, wave);
        co_await CoCloseGates();
        co_await engine::NextFrame();
    }
}

// Sends out one wave, with a pause between spawns. The wave number is 1-based and the lists are
// 0-based, hence k. MonsterIds is indexed directly, so wave must lie between 1 and its size; the
// other lists repeat their last element when they are shorter.
Routine BattleManager::CoCreateMonsters(std::shared_ptr<DailyDungeonBattleInfo> info, int wave) {
    mCurrentWave = wave;
    engine::Trace::Line("battle", "wave " + std::to_string(wave));
    const DailyDungeonProto& row = *info->ProtoData;
    const int k = wave - 1;
    const std::string of = " of daily dungeon " + std::to_string(row.ID);
    const int count = WaveRules::ElementOrLast(info->ClearCounts, k, "ClearCount" + of);
    const int total = info->TotalClearCount;
    if (mSpeedUp.StartWave(wave, mCurrentCreateMonsterCount, total))
        if (auto* screen = Screen()) screen->SpeedUp();
    // A wave that begins with the speed-up active uses half the delay from its first spawn.
    float delay = WaveRules::ElementOrLast(row.MonsterDelays, k, "MonsterDelays" + of) * (mSpeedUp.Active() ? 0.5f : 1.0f);
    const int id = row.MonsterIds[static_cast<std::size_t>(k)];
    const int level = WaveRules::ElementOrLast(row.MonsterLevels, k, "MonsterLevels" + of);
    for (int i = 0; i < count; ++i) {
        SpawnMonster(id, level, GetWavePos(wave), MonsterType::Monster, 1, false);
        ++mCurrentCreateMonsterCount;
        // The count already includes the monster just spawned. If the speed-up starts here, the
        // rest of the wave is quickened too: a 2 second delay becomes 1 second.
        if (mSpeedUp.AfterSpawn(mCurrentCreateMonsterCount, total)) {
            if (auto* screen = Screen()) screen->SpeedUp();
            delay *= 0.5f;
        }
        // No pause follows the last monster, so the boss or the closing of the gates comes
        // straight after it.
        if (i + 1 == count) break;
        co_await engine::WaitForSeconds(delay);
    }
}

Routine BattleManager::CoCreateBoss(std::shared_ptr<DailyDungeonBattleInfo> info, int wave) {
    const DailyDungeonProto& row = *info->ProtoData;
    // A negative element means this wave has no boss, and neither the banner nor the pause takes
    // place.
    int element = WaveRules::DailyDungeonBossElement(static_cast<int>(row.BossIds.size()), wave);
    if (element < 0) co_return;
    // Past wave 3 a list of 2 or 3 ids is read past its end: its last boss stands in.
    int id = WaveRules::ElementOrLast(row.BossIds, element, "BossIds of daily dungeon " + std::to_string(row.ID));
    int level = WaveRules::ElementOrLast(row.BossLevels, element, "BossLevels of daily dungeon " + std::to_string(row.ID));
    if (auto* screen = Screen()) {
        Coroutine banner = screen->ShowBoss();
        co_await banner;
    }
    SpawnMonster(id, level, GetWavePos(wave), MonsterType::Boss, 1, false);
    // The wave loop awaits this routine, so the gates close no sooner than a second after the boss
    // appears.
    co_await engine::WaitForSeconds(1);
}

// Fills the reverse battle's field with one monster per enemy cell, each of a randomly drawn kind.
// A row without monster ids is refused first, as there would be nothing to draw from.
Routine BattleManager::CoCreateMonsters(std::shared_ptr<DailyDungeonBattleInfo> info) {
    const DailyDungeonProto& row = *info->ProtoData;
    if (row.MonsterIds.empty()) {
        engine::Log::Error("BattleManager: daily dungeon " + std::to_string(row.ID) + " names no monster");
        co_return;
    }
    const auto cells = EnemyPositionCells();
    const int cellCount = static_cast<int>(cells.size());
    const std::string of = " of daily dungeon " + std::to_string(row.ID);
    int bossIndex = 0;
    for (int i = 0; i < cellCount; ++i) {
        // The draw is made for boss cells too, although its result is then replaced. Skipping it
        // there would shift the later draws and change the layout a seed gives.
        int index = mRandom.Range(0, static_cast<int>(row.MonsterIds.size()));
        int id = row.MonsterIds[static_cast<std::size_t>(index)];
        int level = WaveRules::ElementOrLast(row.MonsterLevels, index, "MonsterLevels" + of);
        // Boss cells take the boss ids in list order. BossIds is indexed directly, so IsBossCell
        // must not accept more cells than there are ids.
        if (WaveRules::IsBossCell(i, cellCount, static_cast<int>(row.BossIds.size()))) {
            id = row.BossIds[static_cast<std::size_t>(bossIndex)];
            level = WaveRules::ElementOrLast(row.BossLevels, bossIndex, "BossLevels" + of);
            ++bossIndex;
        }
        // The type follows the monster's own row, not the list its id came from: a monster with a
        // skill is spawned as a Boss, and an id without a row as a plain Monster.
        const MonsterProto* monster = DataManager::Monsters().Find(id);
        MonsterType type = monster && monster->SkillType != MonsterSkillType::None ? MonsterType::Boss : MonsterType::Monster;
        SpawnMonster(id, level, CellPosition(cells[static_cast<std::size_t>(i)]), type, 1, false);
        // Awaited for each cell, so the monsters appear one after another.
        co_await CoPlayGroundEffect(cells[static_cast<std::size_t>(i)]);
    }
}

// Goal updates before the battle has started are ignored.
void BattleManager::UpdateDailyDungeonGoalCount() {
    if (!mIsPlayBattle) return;
    auto* screen = Screen();
    if (screen && screen->UpdateGoalCount()) FinishedDailyDungeonReverseBattle(3);
}

void BattleManager::FinishedDailyDungeonReverseBattle(int talismanCount) { FinishByTalismans(talismanCount, true); }

// Closes a won battle: the finish is raised and the shaman's win shown before the server is asked.
// In a battle with waves, talismanCount carries the shaman's stars.
Routine BattleManager::CoFinishDailyDungeonBattle(int talismanCount) {
    RaiseFinishBattle();
    if (auto* shaman = Shaman()) shaman->WinBattle();
    TraceEnd("Clear", talismanCount);
    auto* game = GameInstanceManager::Instance.Get();
    int id = game && game->NextBattleInfo ? game->NextBattleInfo->Id : 0;
    auto end = std::make_shared<BattleEndResult<ResponseEndDailyDungeonBattle>>();
    co_await CoSendBattleEnd<RequestEndDailyDungeonBattle, ResponseEndDailyDungeonBattle>(
        RequestEndDailyDungeonBattle(id, true), true, end);
    // Without a response nothing is applied and no result popup opens.
    if (!end->Response) co_return;
    end->Response->Apply();
    if (auto* popups = Popups()) popups->OpenDailyDungeonResult(BattleFinishType::Clear, talismanCount);
    co_await engine::NextFrame();
}
