// The director of the battle scene. Created with "BattleScene", it reads the next battle's record
// from the game instance manager and starts that mode's flow: the stage, reverse, daily-dungeon,
// endless-wave and versus flows are member routines, each in its own file (BattleStageFlow.cpp and
// the rest). Besides the dispatch it holds what the units, screens and skills read of the battle
// (is it running, the wave, the speed-up phase, the selected card), the routines every mode shares
// (the shaman, path hints, a tile-building phase, gates), the spawn-cell and monster-level lookups,
// and forwards to the battle screen and the camera.
//
// Determinism: the manager owns the battle's one random generator, seeded at the start with the
// seed the backend dealt in the start reply (else the game's --seed, else one drawn from the engine
// generator); every draw of the flows, and the units' and the opponent AI's, comes from it
// (Random()). With --trace the battle prints
//   battle start <mode> <id> map=<name> seed=<n>
//   battle wave <n>
//   battle end <mode> <result> stars=<n>
//
// A battle is decided once: the first of the flows' victories, the shaman's defeat or the
// opponent's death to claim DecideBattle() ends it; later claims get false and do nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/PlayerRecords.h"
#include "battle/BattleInfoBase.h"
#include "battle/BattleScreenSeams.h"
#include "battle/ModeBattleInfos.h"
#include "battle/SeamSlot.h"
#include "battle/UnitControls.h"
#include "battle/WaveRules.h"
#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class BattleCameraController;
class BattleGate;
class BattleHelpWay;
class CardData;

class BattleManager : public CanvasBehaviour {
public:
    static inline engine::Ref<BattleManager> Instance;

    static constexpr int MAX_ELIXIR_COUNT = 10;
    static constexpr const char* INFINITE_WAVE_RESOURCE_MAP = "InfiniteWaveBattleMap";
    static constexpr const char* INFINITE_WAVE_BACKGROUND_MAP = "Endless";
    static constexpr const char* INFINITE_SOUND = "BattleBGM_InfiniteWave";
    static constexpr const char* PVP_MAP = "PVPBattleMap";
    static constexpr const char* PVP_BACKGROUND_MAP = "Versus";
    static constexpr const char* PVP_SOUND = "BattleBGM_04";

    // The game's --seed, for battles the backend dealt no seed: every such battle of the run draws
    // from it. None: each draws its seed from the engine generator.
    static inline std::optional<uint64_t> FixedSeed;

    // Tutorial steps and popups the stage flow reads (the player model's TutorialStep values and
    // the lobby's tutorial overlay numbers).
    static constexpr int TUTORIAL_CREATE_ID = 0, TUTORIAL_FINISHED_STAGE1 = 1, TUTORIAL_FINISHED_STAGE2 = 2,
                         TUTORIAL_CREATE_GIFT = 4, TUTORIAL_CLICK_LOBBY = 7;
    static constexpr int POPUP_WELCOME_BATTLE = 1, POPUP_BUILD_GROUND_INFO = 3, POPUP_SELECT_TANKER = 11,
                         POPUP_SELECT_BASIC_SKILL = 16, POPUP_QUICKLY_MODE = 20, POPUP_REVERSE_INFO = 40;

    void Awake() override;
    void OnDestroy() override;

    // ---- what the units, screens and skills read ----
    ShamanControl* Shaman() const { return mShaman.Get(); }
    // The shaman's figure (its position is the goal of paths and pickups); null before it is placed.
    engine::GameObject* ShamanObject() const;
    EnemyShamanControl* EnemyShaman() const { return mEnemyShaman.Get(); }
    engine::GameObject* EnemyShamanObject() const;
    bool IsCreateTiles = false;
    bool IsPlayBattle() const { return mIsPlayBattle; }
    void SetPlayBattle(bool isPlay) { mIsPlayBattle = isPlay; }
    // The pause routine's switch.
    void ChangePlayBattle(bool isPlay) { mIsPlayBattle = isPlay; }
    int CurrentWave() const { return mCurrentWave; }
    int PVPWave() const { return mPVPWave; }
    // The bottom bar's speed-up flag (elixir generation doubled).
    bool IsSpeedUp() const;
    int TankerUpgradeLevel() const;
    int AttackerUpgradeLevel() const;
    int HelperUpgradeLevel() const;
    int CurrentElixir() const;
    const CardData* LastSelectedCard() const;
    bool IsSelectedAnimalSkillCard() const;
    bool IsSelectedMonsterSkillCard() const;
    bool IsMoveSummon() const;
    bool IsInvincibleShaman() const;
    void SetupQuickly();
    void ShakeCameara(CameraShake type);
    // Every shake asked of the camera in this battle, with its frame (the skill tests read it).
    struct ShakeAsked {
        uint64_t frame = 0;
        CameraShake type = CameraShake::None;
    };
    const std::vector<ShakeAsked>& ShakesAsked() const { return mShakes; }
    void UpdateCreateTile(engine::Vector3 position);
    void RecallCreateTile(engine::Vector3 position);

    // ---- spawn cells and levels ----
    // The board's spawn cells of wave 1-3; any other wave: an empty list.
    const std::vector<engine::Vector3Int>& GetWave(int wave) const;
    // A cell of that wave drawn from the battle generator; (0, 0, 0) for another wave or an empty list.
    engine::Vector3 GetWavePos(int wave);
    // Shows the build tiles on the wave's cells (waves 1-3).
    void MarkWavePoints(int wave);
    static int GetMonsterLevel(const StageBattleInfo& info, int wave, int index);
    static int GetBossLevel(const StageBattleInfo& info, int wave);

    // ---- the start and the shared routines ----
    void BattleStart();
    engine::Routine CoSetupShaman();
    engine::Routine CoMakeWay();
    // A tile-building phase: open until the record has no tile left to build.
    engine::Routine CoWaitMakeTiles(std::shared_ptr<BattleInfoBase> info);

    // ---- determinism and the end ----
    engine::RandomGenerator& Random() { return mRandom; }
    uint64_t Seed() const { return mSeed; }
    // True for the first claim of this battle's outcome, false ever after.
    bool DecideBattle();
    bool IsDecided() const { return mIsDecided; }
    // "battle end <mode> <result> stars=<n>"; the units' defeat ends trace through it too.
    void TraceEnd(const std::string& result, int stars) const;
    // Raises FINISH_BATTLE: the managers clear their units, the screen stops.
    static void RaiseFinishBattle();

    // ---- stage (BattleStageFlow.cpp) ----
    engine::Routine CoStageBattleStart();
    engine::Routine CoStartWave1(std::shared_ptr<StageBattleInfo> info);
    engine::Routine CoStartWave2(std::shared_ptr<StageBattleInfo> info);
    engine::Routine CoStartWave3(std::shared_ptr<StageBattleInfo> info);
    engine::Routine CoCreateMonsters(std::shared_ptr<StageBattleInfo> info, int wave);
    engine::Routine CoCreateBoss(std::shared_ptr<StageBattleInfo> info, int wave);
    engine::Routine CoFinishStageBattle(std::shared_ptr<StageBattleInfo> info);

    // ---- reverse (BattleReverseFlow.cpp) ----
    engine::Routine CoReverseBattleStart();
    engine::Routine CoMakePortal();
    engine::Routine CoCreateMonsters(std::shared_ptr<ReverseBattleInfo> info);
    void UpdateReverseGoalCount();
    void FinishedReverseBattle(int talismanCount);
    engine::Routine CoWaitFinishReverseBattle(int talismanCount);

    // ---- daily dungeon (BattleDailyDungeonFlow.cpp) ----
    engine::Routine CoDailyDungeonBattleStart();
    engine::Routine CoWaitStartWaves(std::shared_ptr<DailyDungeonBattleInfo> info);
    engine::Routine CoCreateMonsters(std::shared_ptr<DailyDungeonBattleInfo> info, int wave);
    engine::Routine CoCreateBoss(std::shared_ptr<DailyDungeonBattleInfo> info, int wave);
    engine::Routine CoCreateMonsters(std::shared_ptr<DailyDungeonBattleInfo> info);
    void UpdateDailyDungeonGoalCount();
    void FinishedDailyDungeonReverseBattle(int talismanCount);
    engine::Routine CoFinishDailyDungeonBattle(int talismanCount);

    // ---- endless wave (BattleInfiniteWaveFlow.cpp) ----
    engine::Routine CoInfiniteWaveBattleStart();
    engine::Routine CoPlayingWave();
    static int GetIncreaseValue(int chapter);
    static float GetCreateDelay(float delay);
    engine::Routine CoWaitBattleEnd();

    // ---- versus (BattlePVPFlow.cpp) ----
    engine::Routine CoPVPBattleStart();
    engine::Routine CoSetupEnemyShaman(std::shared_ptr<PVPBattleInfo> info);
    engine::Routine CoStartRound();
    engine::Routine CoCreateMonsterForPVPUser();
    engine::Routine CoCreateMonsterForPVPEnemy();
    engine::Routine CoCreateMonsterForPVP(bool isUser);
    engine::Vector3Int GetWavePosForPVPEnemy() const;
    engine::Routine CoFinishPVPBattle();

private:
    // ---- the start's shared steps (BattleManagerScene.cpp) ----
    // Seeds the generator and prints the start line.
    void BeginBattle(StageType mode, int id, const std::string& mapName) {
        SeedBattle();
        TraceStart(mode, id, mapName);
    }
    void SeedBattle();
    // Starts the battle's input log (BattleInputLog.h), or its next part after a continue.
    void BeginInputLog();
    void TraceStart(StageType mode, int id, const std::string& mapName);
    // Loads the map into the scene; false (with an error, then the lobby) when it cannot be read.
    engine::Routine CoLoadBattleMap(std::string mapName, std::shared_ptr<bool> loaded);
    engine::Routine CoLoadBackground(std::string backgroundName, bool coolMaterial);
    // The start's steps after the map: the picture, the music, the cameras and the shaman.
    engine::Routine CoDressBattleField(std::string backgroundName, std::string soundName, bool coolMaterial);
    // A reverse-rule battle decided by its talismans: none is the shaman's defeat, else the
    // victory routine of the mode (`dungeon`: the daily dungeon's).
    void FinishByTalismans(int talismanCount, bool dungeon);
    void PlayBattleMusic(const std::string& soundName);
    engine::Routine CoPlayBattleMusic(std::string soundName);
    void SetupCameras();
    // Opens a gate of template "FX_Portal_<templateWave>" on each cell, in order.
    engine::Routine CoOpenGates(int templateWave, std::vector<engine::Vector3Int> cells);
    // One gate on a cell; `gate` is left empty when it cannot be made.
    engine::Routine CoOpenGate(int templateWave, engine::Vector3Int cell, std::shared_ptr<engine::Ref<BattleGate>> gate);
    // Closes the open gates one after the other.
    engine::Routine CoCloseGates();
    // Starts a gate's closing without waiting for it.
    void CloseGateLater(const engine::Ref<BattleGate>& gate);
    // The fixed monster's arrival effect on a cell, waited for.
    engine::Routine CoPlayGroundEffect(engine::Vector3Int cell);
    // Loads a unit figure by name and places it on a cell; null when there is none.
    engine::Routine CoLoadFigure(std::string name, std::shared_ptr<engine::GameObjectPtr> figure);
    // After a refused map or end: the lobby.
    void LeaveToLobby();

    // One stage row of the endless mode: its groups in order at a level bonus, from wave-1 cells.
    engine::Routine CoPlayInfiniteStage(StageProto row, int levelBonus, int increase);
    void SpawnEndlessMonster(const MonsterGroupProto& group, int levelBonus, int increase);
    void SpawnEndlessBoss(const MonsterGroupProto& group, int levelBonus, int increase);
    // One spawn of the player's or the opponent's monster manager; a missing row is skipped (logged).
    void SpawnMonster(int id, int level, engine::Vector3 position, MonsterType type, int increaseValue, bool opponent);
    int MonsterCount() const;
    int EnemyMonsterCount() const;
    void StopUnits();
    void RestartUnits();
    BattleScreen* Screen() const { return BattleScreens::Screen.Get(); }
    BattlePopups* Popups() const { return BattleScreens::Popups.Get(); }
    std::shared_ptr<WindowResult<>> OpenTutorial(int detailStep);
    int TutorialStep() const;
    // ---- the board's cells (BattleManagerScene.cpp) ----
    // Whether the board was read from a reverse map (the shaman faces the other way).
    bool IsReverseMap() const;
    // The fixed monsters' cells of a reverse-type battle, in map order.
    const std::vector<engine::Vector3Int>& EnemyPositionCells() const;
    engine::Vector3Int SummonerCell() const;
    engine::Vector3Int EnemySummonerCell() const;
    // The opponent side's spawn cell of wave 1, 2 or 3.
    engine::Vector3Int EnemyMonsterWaveCell(int wave) const;

    engine::Ref<ShamanControl> mShaman;
    engine::Ref<EnemyShamanControl> mEnemyShaman;
    engine::Ref<engine::GameObject> mGatePool;
    std::vector<engine::Ref<BattleGate>> mGates;
    int mCurrentCreateMonsterCount = 0;
    int mCurrentWave = 1;
    bool mIsPlayBattle = false;
    WaveRules::SpeedUp mSpeedUp;
    std::vector<engine::Ref<BattleHelpWay>> mList_Way;
    int mPVPWave = 0;
    int mPvPUserMaxLevel = 0;
    int mPvPEnemyMaxLevel = 0;

    std::vector<ShakeAsked> mShakes;
    engine::RandomGenerator mRandom;
    uint64_t mSeed = 0;
    bool mIsDecided = false;
    StageType mMode = StageType::None;
    uint64_t mLogScene = 0;     // this scene's part of the input log
};
