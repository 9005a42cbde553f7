#include "modes/ModeStandIns.h"

#include "backend/PopupTemplateParts.h"
#include "framework/TemplateKit.h"
#include "modes/DailyDungeonTemplates.h"
#include "modes/InfiniteWaveTemplates.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"
#include "modes/SocialTemplates.h"

void RegisterModeTemplates() {
    RegisterDailyDungeonTemplates();
    RegisterInfiniteWaveTemplates();
    RegisterSeasonBoardTemplates();
    RegisterPvpTemplates();
    RegisterStandInTemplate<PopupCoupon>("Prefab/UI/Main/PopupCoupon");
    RegisterStandInTemplate<PopupCouponGetItem>("Prefab/UI/Main/PopupCouponGetItem");
    RegisterStandInTemplate<PopupDailyReward>("Prefab/UI/Main/PopupDailyReward");
    RegisterStandInTemplate<PopupSettingLanguage>("Prefab/UI/Main/PopupLanguage");
    RegisterStandInTemplate<PopupProducers>("Prefab/UI/Main/PopupProducers");
    RegisterStandInTemplate<PopupSetting>("Prefab/UI/Main/PopupSetting");
    RegisterStandInTemplate<PopupSpecialDailyReward>("Prefab/UI/Main/PopupSpecialDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyRewardGetItem>("Prefab/UI/Main/PopupSpecialDailyRewardGetItem");
    RegisterQuestTemplates();
    RegisterSocialTemplates();
}
