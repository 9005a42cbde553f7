// Stand-ins for the battle's result popups until the battle results are built: each
// opens with its name and a close button and is done when closed, and keeps what it was opened
// with so a test or a script can tell which end it showed. Their open operations have their final
// signatures; the results' own issue replaces each class with the real one under the same name
// and template ("Prefab/UI/Battle/<name>").
#pragma once
#include <memory>

#include "backend/PlayerRecords.h"
#include "backend/ResponseBattles.h"
#include "backend/StandInPopup.h"
#include "battle/BattleScreenSeams.h"

// What a result stand-in was last opened with.
struct ShownBattleResult {
    BattleFinishType FinishType = BattleFinishType::Fail;
    int StarCount = 0;
    bool HasResponse = false;
};

class PopupStageResult : public StandInPopup {
public:
    Result OpenPopup(BattleFinishType finishType, int starCount, std::shared_ptr<ResponseBattleEnd> response) {
        Shown = {finishType, starCount, response != nullptr};
        return OpenStandIn();
    }
    ShownBattleResult Shown;
};

class PopupReverseResult : public StandInPopup {
public:
    Result OpenPopup(BattleFinishType finishType, int talismanCount, std::shared_ptr<ResponseReverseBattleEnd> response) {
        Shown = {finishType, talismanCount, response != nullptr};
        return OpenStandIn();
    }
    ShownBattleResult Shown;
};

class PopupDailyDungeonResult : public StandInPopup {
public:
    Result OpenPopup(BattleFinishType finishType, int talismanCount) {
        Shown = {finishType, talismanCount, false};
        return OpenStandIn();
    }
    ShownBattleResult Shown;
};

class PopupInfiniteWaveResult : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};

// The stand-ins' templates, for the game's start-up.
void RegisterBattleResultStandIns();
