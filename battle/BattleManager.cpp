/*
 * Runs what the battle modes have in common. On waking, the manager opens the input log and starts
 * the coroutine that matches the type of the game instance's next battle record. Those flows can
 * draw on the rest: the seeded random source, spawn cells and levels, spawning and stopping units,
 * the single decision of the result and the trace lines. Questions about upgrades, elixir and the
 * selected card are passed on to the battle screen.
 */
#include "battle/BattleManager.h"

#include <climits>
#include <set>
#include <string>

#include "backend/CardData.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Trace.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

// Instance is set and the log opened before BattleStart, so a mode's flow finds both ready from
// its first line.
void BattleManager::Awake() {
    CanvasBehaviour::Awake();
    Instance = engine::Ref<BattleManager>(this);
    BeginInputLog();
    BattleStart();
    if (auto* pool = engine::GameObject::Find("GatePool")) mGatePool = engine::Ref<engine::GameObject>(pool);
}

void BattleManager::OnDestroy() {
    // A scene left without an end (a continue, the lobby): its part of the log ends here.
    BattleInputLog::CloseScene(mLogScene);
    // On a continue the new scene wakes before this one is destroyed, so Instance may already hold
    // the new manager and must then be left alone.
    if (Instance.Get() == this || !Instance) Instance.Reset();
    CanvasBehaviour::OnDestroy();
}

void BattleManager::BattleStart() {
    mIsPlayBattle = false;
    auto* game = GameInstanceManager::Instance.Get();
    const BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
    // Without a game instance or a record the type counts as None, and no flow starts.
    switch (info ? info->Type : StageType::None) {
        case StageType::Stage: StartCoroutine(CoStageBattleStart()); break;
        case StageType::InfiniteWave: StartCoroutine(CoInfiniteWaveBattleStart()); break;
        case StageType::Reverse: StartCoroutine(CoReverseBattleStart()); break;
        case StageType::DailyDungeon: StartCoroutine(CoDailyDungeonBattleStart()); break;
        case StageType::PVP: StartCoroutine(CoPVPBattleStart()); break;
        case StageType::None: break;
    }
}

void BattleManager::BeginInputLog() {
    auto* game = GameInstanceManager::Instance.Get();
    const BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
    // The cast gives null for a missing record and for the other modes, so just a stage record
    // with both the flag and a snapshot counts as continued.
    const auto* stage = dynamic_cast<const StageBattleInfo*>(info);
    const bool continued = stage && stage->IsContinueGame && stage->ContinueInfo;
    BattleLog header;
    header.app = engine::Application::version;
    header.tables = DataManager::CurrentSet().Digest;
    header.screenWidth = engine::Screen::width;
    header.screenHeight = engine::Screen::height;
    if (info) header.deck = info->SettingTeam;
    // The settings the screens read, as they read them.
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    // Falls back to the game instance's own save. With neither, the header keeps its defaults:
    // speed 1 and the three flags false.
    if (!save && game) save = &game->GameSave;
    if (save) {
        header.speed = save->QuicklySpeed;
        header.autoPlacement = save->SummonAutoLocation;
        header.noticeSeen = save->IsOpenBattleUpgradePopup;
        header.cardSort = save->CardAutoSort;
    }
    mLogScene = BattleInputLog::BeginScene(continued, std::move(header));
}

// Has to run before the first draw from mRandom, or a replay from the same seed would diverge, and
// before TraceStart, which prints the seed.
void BattleManager::SeedBattle() {
    // The backend's seed first: it replays the battle from it. --seed serves battles no backend
    // started (offline tools, tests).
    const auto* model = UserManager::Instance.Get();
    // Order of choice: the backend's seed, then FixedSeed, then a number from the engine's general
    // random source, as mRandom is not seeded yet.
    if (model && model->BattleSeed) mSeed = *model->BattleSeed;
    else mSeed = FixedSeed ? *FixedSeed : static_cast<uint64_t>(engine::Random::Range(0, INT_MAX));
    mRandom.Seed(mSeed);
}

// Does more than trace: it stores the mode that SpawnMonster and TraceEnd read. A versus flow must
// call it before its first spawn, or the monster ids would be looked up in the ordinary table.
void BattleManager::TraceStart(StageType mode, int id, const std::string& mapName) {
    mMode = mode;
    engine::Trace::Line("battle", "start " + std::string(engine::EnumName(mode)) + " " + std::to_string(id) +
                                      " map=" + mapName + " seed=" + std::to_string(mSeed));
}

// The first caller gets true and later ones false, so if a win and a loss fall together, the one
// that asks first decides.
bool BattleManager::DecideBattle() {
    if (mIsDecided) return false;
    mIsDecided = true;
    return true;
}

void BattleManager::TraceEnd(const std::string& result, int stars) const {
    engine::Trace::Line("battle", "end " + std::string(engine::EnumName(mMode)) + " " + result +
                                      " stars=" + std::to_string(stars));
}

void BattleManager::RaiseFinishBattle() { EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE); }

// ---- forwards ----

bool BattleManager::IsSpeedUp() const { return Screen() && Screen()->IsSpeedUp(); }
// Like the other forwards, answers with a neutral value (0, false or null) while there is no
// screen, so callers need no check of their own.
int BattleManager::TankerUpgradeLevel() const { return Screen() ? Screen()->ClassUpgradeLevel(ClassType::Tanker) : 0; }
int BattleManager::AttackerUpgradeLevel() const {
    return Screen() ? Screen()->ClassUpgradeLevel(ClassType::Attacker) : 0;
}
int BattleManager::HelperUpgradeLevel() const { return Screen() ? Screen()->ClassUpgradeLevel(ClassType::Helper) : 0; }
int BattleManager::CurrentElixir() const { return Screen() ? Screen()->CurrentElixir() : 0; }
const CardData* BattleManager::LastSelectedCard() const { return Screen() ? Screen()->LastCard() : nullptr; }

namespace {
// A card with an animal row is refused even if it has a skill. A skill that applies to Both makes
// the animal and the monster question true.
bool SelectedSkillApplies(const CardData* card, SkillApplyType side) {
    const SkillProto* skill = card ? card->SkillProto() : nullptr;
    if (!skill || card->AnimalProto()) return false;
    return skill->ApplyType == side || skill->ApplyType == SkillApplyType::Both;
}
}  // namespace

bool BattleManager::IsSelectedAnimalSkillCard() const {
    return SelectedSkillApplies(LastSelectedCard(), SkillApplyType::Animal);
}
bool BattleManager::IsSelectedMonsterSkillCard() const {
    return SelectedSkillApplies(LastSelectedCard(), SkillApplyType::Monster);
}
bool BattleManager::IsMoveSummon() const { return Screen() && Screen()->IsMoveSummon(); }
bool BattleManager::IsInvincibleShaman() const { return Screen() && Screen()->IsInvincibleShaman(); }
void BattleManager::SetupQuickly() {
    if (auto* screen = Screen()) screen->SetupQuickly();
}

// ---- spawn cells and levels ----

engine::Vector3 BattleManager::GetWavePos(int wave) {
    const auto& cells = GetWave(wave);
    if (cells.empty()) {
        // Waves outside 1 to 3 get the origin without an error. No number is drawn when the list
        // is empty.
        if (wave >= 1 && wave <= 3) engine::Log::Error("BattleManager: the map has no spawn cell for wave " + std::to_string(wave));
        return {};
    }
    // The upper bound is exclusive: three cells give index 0, 1 or 2. The draw comes from the
    // seeded source, so an added or dropped call shifts every later draw of the battle.
    const auto& cell = cells[static_cast<std::size_t>(mRandom.Range(0, static_cast<int>(cells.size())))];
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

void BattleManager::MarkWavePoints(int wave) {
    if (wave > 3) return;
    if (auto* screen = Screen()) screen->MarkWavePoints(GetWave(wave));
}

// UNKNOWN_LEVEL stands for a wave without a group row or a record without its stage row;
// GetBossLevel does the same.
int BattleManager::GetMonsterLevel(const StageBattleInfo& info, int wave, int index) {
    const MonsterGroupProto* group = info.MonsterGroup(wave);
    if (!group || !info.StageData) return WaveRules::UNKNOWN_LEVEL;
    return WaveRules::MonsterLevel(*group, info.StageData->Level, index);
}

int BattleManager::GetBossLevel(const StageBattleInfo& info, int wave) {
    const MonsterGroupProto* group = info.MonsterGroup(wave);
    if (!group || !info.StageData) return WaveRules::UNKNOWN_LEVEL;
    return WaveRules::BossLevel(*group, info.StageData->Level);
}

// ---- units ----

void BattleManager::SpawnMonster(int id, int level, engine::Vector3 position, MonsterType type, int increaseValue,
                                 bool opponent) {
    // A versus battle spawns versus monster rows on both sides.
    const MonsterProto* row = mMode == StageType::PVP ? DataManager::PVP_Monsters().Find(id) : DataManager::Monsters().Find(id);
    if (!row) {
        // One error per missing row, however often it would spawn (the endless mode repeats).
        static std::set<int> missing;
        // The set is static, so a missing id is reported once for the life of the program, not
        // once per battle.
        if (missing.insert(id).second)
            engine::Log::Error("BattleManager: no monster row " + std::to_string(id) + "; its spawns are skipped");
        return;
    }
    // The side picks the spawner, while the mode has already picked the table. Without a spawner
    // the monster is dropped silently.
    MonsterSpawner* spawner = opponent ? UnitControls::EnemyMonsters() : UnitControls::Monsters();
    if (spawner) spawner->CreateOrGetMonster(*row, level, position, type, increaseValue);
}

// A missing roster also counts as 0, so the result alone does not tell an empty field from one
// that is not set up.
int BattleManager::MonsterCount() const {
    const MonsterRoster* monsters = BattleRosters::Monsters();
    return monsters ? monsters->MonsterCount() : 0;
}

int BattleManager::EnemyMonsterCount() const {
    const MonsterRoster* monsters = BattleRosters::EnemyMonsters();
    return monsters ? monsters->MonsterCount() : 0;
}

// Acts on the units of Monsters() and Animals(), not on those of EnemyMonsters(); RestartUnits
// covers the same two groups.
void BattleManager::StopUnits() {
    if (auto* monsters = UnitControls::Monsters()) monsters->StopMonsters();
    if (auto* animals = UnitControls::Animals()) animals->StopAnimals();
}

void BattleManager::RestartUnits() {
    if (auto* monsters = UnitControls::Monsters()) monsters->RestartMonsters();
    if (auto* animals = UnitControls::Animals()) animals->RestartAnimals();
}

// ---- screens ----

std::shared_ptr<WindowResult<>> BattleManager::OpenTutorial(int detailStep) {
    // The opener is a hook that may be unset; the result is then null, and a caller has to test it
    // before waiting on it.
    return BattleScreens::OpenTutorialPopup ? BattleScreens::OpenTutorialPopup(detailStep) : nullptr;
}

// 0 can mean either a missing user model or a model whose step is 0.
int BattleManager::TutorialStep() const {
    const auto* model = UserManager::Instance.Get();
    return model ? static_cast<int>(model->TutorialStep) : 0;
}

void BattleManager::LeaveToLobby() {
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
}
