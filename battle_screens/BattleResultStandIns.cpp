#include "battle_screens/BattleResultStandIns.h"

void RegisterBattleResultStandIns() {
    RegisterStandInTemplate<PopupStageResult>("Prefab/UI/Battle/PopupStageResult");
    RegisterStandInTemplate<PopupReverseResult>("Prefab/UI/Battle/PopupReverseResult");
    RegisterStandInTemplate<PopupDailyDungeonResult>("Prefab/UI/Battle/PopupDailyDungeonResult");
    RegisterStandInTemplate<PopupInfiniteWaveResult>("Prefab/UI/Battle/PopupInfiniteWaveResult");
}
