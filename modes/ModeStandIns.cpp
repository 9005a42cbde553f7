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
    RegisterStandInTemplate<PopupDailyReward>("Prefab/UI/Main/PopupDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyReward>("Prefab/UI/Main/PopupSpecialDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyRewardGetItem>("Prefab/UI/Main/PopupSpecialDailyRewardGetItem");
    RegisterQuestTemplates();
    RegisterSettingTemplates();
    RegisterSocialTemplates();
}
