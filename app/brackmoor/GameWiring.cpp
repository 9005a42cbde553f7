#include "GameWiring.h"

#include <memory>

#include "backend/TitleServices.h"
#include "battle/BattleInfoBase.h"
#include "units/ShamanManager.h"

void WireGame() {
    ShamanManager::RegisterSceneChangeReset();
    TitleServices::MakeStageBattle = [](const StageProto& stage) -> std::shared_ptr<BattleInfoBase> {
        return std::make_shared<StageBattleInfo>(stage);
    };
}
