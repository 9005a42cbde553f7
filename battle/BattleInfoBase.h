// The record of the next battle: its mode, the rows it plays, the deck the player brings and how
// many tiles the player may build. The lobby (or the title, for the first tutorial battle) builds
// one and hands it to the game instance manager, which keeps it across the change to the battle
// scene; everything in the battle reads its parameters from it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/GrowthRows.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"

enum class StageType { None = 0, Stage = 1, InfiniteWave = 2, Reverse = 3, DailyDungeon = 4, PVP = 5 };

// Where a lost battle sends the player.
enum class FailMoveType { Main = 0, Deck = 1, Ads = 2 };

struct TileColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const TileColor&) const = default;
};

class BattleInfoBase {
public:
    // The base part of every record: the deck last selected in the lobby.
    BattleInfoBase();
    virtual ~BattleInfoBase() = default;

    StageType Type = StageType::None;
    std::vector<int> SettingTeam;
    int Id = 0;
    int SummonCount = 0;
    TileColor CreateTileColor;
    // Copies, not pointers into the tables: a reload (the title after a long absence) frees the
    // rows while the record lives on.
    std::vector<SynergyProto> ApplySynergies;
    std::vector<ItemProto> ApplyItems;
    bool GoToStore = false;
    bool IsContinueGame = false;
};

class StageBattleInfo : public BattleInfoBase {
public:
    explicit StageBattleInfo(const StageProto& stage);

    std::shared_ptr<const StageProto> StageData;  // a copy of the row (see ApplySynergies)
    int MaxMonsterCount = 0;
    ::FailMoveType FailMoveType = ::FailMoveType::Main;
};
