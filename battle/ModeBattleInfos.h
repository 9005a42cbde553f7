// The records of the four modes beside the stage (see BattleInfoBase.h): reverse, daily dungeon,
// endless wave and player-versus-player. The reverse and daily-dungeon records learn their goal
// cells from the tile grid once it has read the map (SetupBattleInfo).
#pragma once
#include <memory>
#include <vector>

#include "backend/EnemyUserData.h"
#include "battle/BattleInfoBase.h"
#include "data/OrderedMap.h"
#include "data/StageRows.h"
#include "data/UnitRows.h"
#include "engine/Vector.h"

// Goal cell -> arrivals counted there, in the order of the map's first-wave cells.
using GoalInfo = OrderedMap<engine::Vector3Int, int>;

class ReverseBattleInfo : public BattleInfoBase {
public:
    explicit ReverseBattleInfo(const ReverseProto& reverse);

    std::shared_ptr<const ReverseProto> ReverseData;
    std::shared_ptr<const StageProto> StageData;  // the stage row the reverse row plays on; may be null
    std::vector<int> ClearCounts;
    int TotalClearCount = 0;
    GoalInfo Dic_GoalInfo;
    ::FailMoveType FailMoveType = ::FailMoveType::Main;

    // Every first-wave cell becomes a goal with no arrival yet.
    void SetupBattleInfo(const std::vector<engine::Vector3Int>& wave1Cells);
};

class DailyDungeonBattleInfo : public BattleInfoBase {
public:
    explicit DailyDungeonBattleInfo(const DailyDungeonProto& dungeon);

    std::shared_ptr<const DailyDungeonProto> ProtoData;
    std::vector<int> ClearCounts;
    int TotalClearCount = 0;
    GoalInfo Dic_GoalInfo;
    int OnceClearCount = 0;
    bool IsReverse = false;  // no buildable tiles: played by the reverse rules

    // OnceClearCount = the total shared out over the first-wave cells (0 without any), and every
    // such cell becomes a goal with no arrival yet.
    void SetupBattleInfo(const std::vector<engine::Vector3Int>& wave1Cells);
};

class InfiniteWaveBattleInfo : public BattleInfoBase {
public:
    InfiniteWaveBattleInfo();

    bool IsTrialSpeed = false;

    // SummonCount = InfiniteWaveCreateTileCount, halved (integer division) when `isHalf`.
    void SetupCreateTileCount(bool isHalf);
};

class PVPBattleInfo : public BattleInfoBase {
public:
    // The player brings the versus deck (Decks at PvPDeckIndex) with its own synergies; the
    // opponent's synergies are chosen against `enemyDeck` from the opponent's own cards and kept
    // in this record's copy of the opponent.
    PVPBattleInfo(const ::EnemyUserData& enemy, std::vector<int> enemyDeck);

    ::EnemyUserData EnemyUserData;
    std::vector<int> EnemyDeck;
    std::vector<StagePVPProto> StageProtoData;     // every versus stage row, in table order
    std::vector<MonsterPVPProto> MonsterProtoData;  // every versus monster row, in table order
};
