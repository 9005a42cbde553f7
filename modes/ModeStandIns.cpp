/*
 * Runs the mode groups' template registrations one after another; the endless-wave call also
 * brings its slot and list cell, while the nickname popup's template is registered by
 * RegisterModesTitleTemplates instead.
 */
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
    RegisterQuestTemplates();
    RegisterSettingTemplates();
    RegisterSocialTemplates();
    RegisterDailyRewardTemplates();
}
