#include "modes/ModeStandIns.h"

#include "backend/PopupTemplateParts.h"
#include "framework/TemplateKit.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"

void RegisterModeTemplates() {
    RegisterSeasonBoardTemplates();
    RegisterPvpTemplates();
    RegisterStandInTemplate<InfiniteWavePanel>("Prefab/UI/Main/InfiniteWavePanel");
    RegisterStandInTemplate<PopupCoupon>("Prefab/UI/Main/PopupCoupon");
    RegisterStandInTemplate<PopupCouponGetItem>("Prefab/UI/Main/PopupCouponGetItem");
    RegisterStandInTemplate<PopupDailyDungeon>("Prefab/UI/Main/PopupDailyDungeon");
    RegisterStandInTemplate<PopupDailyDungeonStart>("Prefab/UI/Main/PopupDailyDungeonStart");
    RegisterStandInTemplate<PopupDailyReward>("Prefab/UI/Main/PopupDailyReward");
    RegisterStandInTemplate<PopupSettingLanguage>("Prefab/UI/Main/PopupLanguage");
    RegisterStandInTemplate<PopupProducers>("Prefab/UI/Main/PopupProducers");
    RegisterStandInTemplate<PopupSetting>("Prefab/UI/Main/PopupSetting");
    RegisterStandInTemplate<PopupSocial>("Prefab/UI/Main/PopupSocial");
    RegisterStandInTemplate<PopupSpecialDailyReward>("Prefab/UI/Main/PopupSpecialDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyRewardGetItem>("Prefab/UI/Main/PopupSpecialDailyRewardGetItem");
    RegisterQuestTemplates();
}
