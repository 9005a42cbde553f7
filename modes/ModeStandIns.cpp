#include "modes/ModeStandIns.h"

#include "backend/PopupTemplateParts.h"
#include "framework/TemplateKit.h"

void RegisterModeTemplates() {
    RegisterStandInTemplate<InfiniteWavePanel>("Prefab/UI/Main/InfiniteWavePanel");
    RegisterStandInTemplate<PopupCoupon>("Prefab/UI/Main/PopupCoupon");
    RegisterStandInTemplate<PopupCouponGetItem>("Prefab/UI/Main/PopupCouponGetItem");
    RegisterStandInTemplate<PopupDailyDungeon>("Prefab/UI/Main/PopupDailyDungeon");
    RegisterStandInTemplate<PopupDailyDungeonStart>("Prefab/UI/Main/PopupDailyDungeonStart");
    RegisterStandInTemplate<PopupDailyReward>("Prefab/UI/Main/PopupDailyReward");
    RegisterStandInTemplate<PopupInfiniteWaveRankReward>("Prefab/UI/Main/PopupInfiniteWaveRankReward");
    RegisterStandInTemplate<PopupInfiniteWaveReward>("Prefab/UI/Main/PopupInfiniteWaveReward");
    RegisterStandInTemplate<PopupSettingLanguage>("Prefab/UI/Main/PopupLanguage");
    RegisterStandInTemplate<PopupPVP>("Prefab/UI/Main/PopupPVP");
    RegisterStandInTemplate<PopupPVPRank>("Prefab/UI/Main/PopupPVPRank");
    RegisterStandInTemplate<PopupPVPRankReward>("Prefab/UI/Main/PopupPVPRankReward");
    RegisterStandInTemplate<PopupPVPRecord>("Prefab/UI/Main/PopupPVPRecord");
    RegisterStandInTemplate<PopupPVPReward>("Prefab/UI/Main/PopupPVPReward");
    RegisterStandInTemplate<PopupProducers>("Prefab/UI/Main/PopupProducers");
    RegisterStandInTemplate<PopupRank>("Prefab/UI/Main/PopupRank");
    RegisterStandInTemplate<PopupSetting>("Prefab/UI/Main/PopupSetting");
    RegisterStandInTemplate<PopupSocial>("Prefab/UI/Main/PopupSocial");
    RegisterStandInTemplate<PopupSpecialDailyReward>("Prefab/UI/Main/PopupSpecialDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyRewardGetItem>("Prefab/UI/Main/PopupSpecialDailyRewardGetItem");
    RegisterQuestTemplates();
}
