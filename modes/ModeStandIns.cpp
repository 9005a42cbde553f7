#include "modes/ModeStandIns.h"

#include "backend/PopupTemplateParts.h"
#include "framework/TemplateKit.h"
#include "modes/DailyDungeonTemplates.h"
#include "modes/InfiniteWaveTemplates.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"

void RegisterModeTemplates() {
    RegisterDailyDungeonTemplates();
    RegisterInfiniteWaveTemplates();
    RegisterSeasonBoardTemplates();
    RegisterPvpTemplates();
    RegisterStandInTemplate<PopupSocial>("Prefab/UI/Main/PopupSocial");
    RegisterQuestTemplates();
    RegisterSettingTemplates();
    RegisterDailyRewardTemplates();
}
