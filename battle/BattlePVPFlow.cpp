// The versus battle: the player's shaman and an opponent's shaman, played by an AI from the
// opponent's stored deck, on one map. Numbered waves follow each other without end, each spawning
// the same monster groups once on each side; levels grow with both decks' strongest cards and,
// from wave 4, with the wave. The shamans' deaths decide it (the units' routines).
#include <algorithm>
#include <memory>

#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

namespace {

// Counts only cards that are both in the deck and owned: with card 1 at level 4, card 2 at level 7
// and a deck of 1 and 3, the answer is 4. An empty deck, or one with no owned card, gives 0.
int HighestLevel(const std::map<int, CardData>& cards, const std::vector<int>& deck) {
    int highest = 0;
    for (int id : deck)
        if (auto it = cards.find(id); it != cards.end()) highest = std::max(highest, it->second.Level);
    return highest;
}

// Answers null when there is no game instance, no next battle, or a next battle of another mode,
// so callers need a single check.
std::shared_ptr<PVPBattleInfo> VersusRecord() {
    auto* game = GameInstanceManager::Instance.Get();
    return std::dynamic_pointer_cast<PVPBattleInfo>(game ? game->NextBattleInfo : nullptr);
}

engine::Vector3 CellPosition(engine::Vector3Int cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

}  // namespace

// Runs the versus battle from set-up to its endless waves. The order matters: the deck levels are
// taken before any wave uses them, the map must load before it is dressed and the opponent placed,
// and the waves start only after the start popup and banner have finished.
Routine BattleManager::CoPVPBattleStart() {
    auto info = VersusRecord();
    if (!info) co_return;
    if (const auto* model = UserManager::Instance.Get()) {
        auto deck = model->Decks.find(model->PvPDeckIndex);
        // A deck index with no stored deck counts as level 0.
        mPvPUserMaxLevel = deck != model->Decks.end() ? HighestLevel(model->HasCard, deck->second) : 0;
    }
    mPvPEnemyMaxLevel = HighestLevel(info->EnemyUserData.HasCard, info->EnemyDeck);

    BeginBattle(StageType::PVP, info->Id, PVP_MAP);
    // The loading routine reports through this shared flag; while it stays false the flow ends
    // here, before anything is put on the board.
    auto loaded = std::make_shared<bool>(false);
    const std::string map = PVP_MAP, background = PVP_BACKGROUND_MAP, sound = PVP_SOUND;
    co_await CoLoadBattleMap(map, loaded);
    if (!*loaded) co_return;
    co_await CoDressBattleField(background, sound, false);
    co_await CoSetupEnemyShaman(info);
    if (auto* screen = Screen()) {
        Coroutine init = screen->CoWaitPVPInitialized();
        co_await init;
    }
    mSpeedUp.Reset();
    if (auto* popups = Popups()) {
        auto popup = popups->OpenPVPStartInfo();
        co_await popup;
    }
    // Started without waiting, so it runs alongside the start banner.
    StartCoroutine(CoMakeWay());
    if (auto* screen = Screen()) {
        Coroutine start = screen->BattleStart();
        co_await start;
    }
    mPVPWave = 0;
    // Raised before the opponent's shaman begins to act and before the first wave.
    mIsPlayBattle = true;
    if (auto* enemy = EnemyShaman()) enemy->PlayEnemyAction();
    // The loop has no exit of its own. CoStartRound raises the wave number itself, so the screen
    // is given the number one ahead: on the first pass mPVPWave is 0 and the screen shows 1. That
    // screen routine is not awaited.
    while (true) {
        if (auto* screen = Screen()) screen->CoWaitUpdatePVPRound(mPVPWave + 1);
        co_await CoStartRound();
    }
}

// Loads the opponent's figure by skin name and puts it on the opponent's summoner cell. If no
// figure arrives, mEnemyShaman stays as it was and the battle goes on; the caller checks
// EnemyShaman() before using it.
Routine BattleManager::CoSetupEnemyShaman(std::shared_ptr<PVPBattleInfo> info) {
    auto figure = std::make_shared<engine::GameObjectPtr>();
    const std::string skin = info->EnemyUserData.SkinName();
    co_await CoLoadFigure(skin, figure);
    if (!*figure) co_return;
    engine::GameObject& object = **figure;
    // The unit code installs this hook; without it the figure is still placed, but has no shaman
    // control.
    if (UnitControls::AddEnemyShaman) mEnemyShaman = UnitControls::AddEnemyShaman(object);
    object.transform().localPosition = CellPosition(EnemySummonerCell());
    object.transform().localScale = {1, 1, 0};
}

// Plays one wave: raises the number, waits for the round popup, spawns on both sides, then holds
// until neither side has monsters left.
Routine BattleManager::CoStartRound() {
    ++mPVPWave;
    engine::Trace::Line("battle", "wave " + std::to_string(mPVPWave));
    if (auto* popups = Popups()) {
        auto popup = popups->OpenPVPRound(mPVPWave);
        co_await popup;
    }
    // The opponent's spawning is started and the player's awaited, so the two sides fill at the
    // same time instead of one after the other.
    StartCoroutine(CoCreateMonsterForPVPEnemy());
    co_await CoCreateMonsterForPVPUser();
    while (MonsterCount() > 0 || EnemyMonsterCount() > 0) co_await engine::NextFrame();
}

// Waves 1 and 2 use their own cells and every later wave uses cell 3: wave 7 gives 3.
engine::Vector3Int BattleManager::GetWavePosForPVPEnemy() const {
    return EnemyMonsterWaveCell(mPVPWave == 1 ? 1 : mPVPWave == 2 ? 2 : 3);
}

Routine BattleManager::CoCreateMonsterForPVPUser() {
    const int w = WaveRules::PVPUserGateWave(mPVPWave);
    // CoOpenGate fills this holder with the gate it opened, so that the gate can be closed after
    // the last spawn.
    auto gate = std::make_shared<engine::Ref<BattleGate>>();
    const engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(GetWavePos(w));
    co_await CoOpenGate(w, cell, gate);
    co_await CoCreateMonsterForPVP(true);
    CloseGateLater(*gate);
}

Routine BattleManager::CoCreateMonsterForPVPEnemy() {
    // Same gate number as on the player's side; only the cell differs.
    const int w = WaveRules::PVPUserGateWave(mPVPWave);
    auto gate = std::make_shared<engine::Ref<BattleGate>>();
    const engine::Vector3Int cell = GetWavePosForPVPEnemy();
    co_await CoOpenGate(w, cell, gate);
    co_await CoCreateMonsterForPVP(false);
    CloseGateLater(*gate);
}

// Spawns one side's share of the wave, group by group: ClearCount random monsters with a delay
// after each, then the group's boss if it has one. Each side makes its own random picks, so the
// groups match but the individual monsters may not.
Routine BattleManager::CoCreateMonsterForPVP(bool isUser) {
    auto info = VersusRecord();
    if (!info) co_return;
    // Read once before the first wait, so that the row and bonuses stay those of the wave this
    // routine began with.
    const int wave = mPVPWave;
    const StagePVPProto* row = WaveRules::RowOrLast(info->StageProtoData, WaveRules::PVPStageRowIndex(wave), "the versus stage rows");
    if (!row) {
        engine::Log::Error("BattleManager: no versus stage rows; the wave spawns nothing");
        co_return;
    }
    const int bonus = WaveRules::PVPWaveBonus(wave);
    const int deckBonus = WaveRules::PVPDeckBonus(mPvPUserMaxLevel, mPvPEnemyMaxLevel);
    const int w = WaveRules::PVPUserGateWave(wave);
    const ListCell<int> groups = row->MonsterGroupID;
    for (int groupId : groups) {
        const MonsterGroupPVPProto* found = DataManager::PVP_MonsterGroups().Find(groupId);
        // A missing or empty group is logged and passed over; the remaining groups still spawn. An
        // empty one must not reach the random pick, which needs at least one ID.
        if (!found || found->MonsterIDs.empty()) {
            engine::Log::Error("BattleManager: no versus monster group " + std::to_string(groupId) + "; it is skipped");
            continue;
        }
        // A copy held in the routine's frame, since the loop below waits between uses.
        const MonsterGroupPVPProto group = *found;
        for (int j = 0; j < group.ClearCount; ++j) {
            int index = mRandom.Range(0, static_cast<int>(group.MonsterIDs.size()));
            // One index picks both the monster and its level, so the two lists are read as pairs.
            // A listed level of 5 with a deck bonus of 2 and a wave bonus of 1 spawns at 8.
            int level = WaveRules::ElementOrLast(group.MonsterLevels, index,
                                                 "MonsterLevels of versus group " + std::to_string(group.ID)) +
                        deckBonus + bonus;
            int id = group.MonsterIDs[static_cast<std::size_t>(index)];
            if (isUser)
                SpawnMonster(id, level, GetWavePos(w), MonsterType::Monster, 1, false);
            else
                SpawnMonster(id, level, CellPosition(GetWavePosForPVPEnemy()), MonsterType::Monster, 1, true);
            ++mCurrentCreateMonsterCount;
            co_await engine::WaitForSeconds(group.MonsterCreateDelay);
        }
        if (group.BossID > 0) {
            // The wave bonus does not raise bosses.
            int level = group.BossLevel + deckBonus;
            if (isUser) {
                // The banner belongs to the player's side, whose boss waits for it to end; the
                // opponent's boss appears without one.
                if (auto* screen = Screen()) {
                    Coroutine banner = screen->ShowBoss();
                    co_await banner;
                }
                SpawnMonster(group.BossID, level, GetWavePos(w), MonsterType::Boss, 1, false);
            } else {
                SpawnMonster(group.BossID, level, CellPosition(GetWavePosForPVPEnemy()), MonsterType::EnemyBoss, 1, true);
            }
        }
    }
}

// Ends the versus battle as a draw. DecideBattle comes first, so if the battle has already been
// decided nothing here runs, and no second result is sent.
Routine BattleManager::CoFinishPVPBattle() {
    if (!DecideBattle()) co_return;
    mIsPlayBattle = false;
    RaiseFinishBattle();
    TraceEnd("Draw", 0);
    auto info = VersusRecord();
    if (!info) co_return;
    const EnemyUserData& enemy = info->EnemyUserData;
    auto end = std::make_shared<BattleEndResult<ResponseEndPVPBattle>>();
    const RequestEndPVPBattle request(PVPResultType::Draw, enemy.ID, enemy.Nickname, enemy.SkinName(), enemy.PvPPoint);
    co_await CoSendBattleEnd<RequestEndPVPBattle, ResponseEndPVPBattle>(request, true, end, false);
    if (!end->Response) co_return;
    // The response is applied before the popup that shows it opens; without a response neither
    // happens.
    end->Response->Apply();
    if (auto* popups = Popups()) popups->OpenPVPResult(end->Response, PVPResultType::Draw);
}
