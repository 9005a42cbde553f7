#include "modes/ModeStandIns.h"

#include "backend/PopupTemplateParts.h"
#include "framework/TemplateKit.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"

void RegisterModeTemplates() {
    RegisterSeasonBoardTemplates();
    RegisterPvpTemplates();
    RegisterStandInTemplate<InfiniteWavePanel>("Prefab/UI/Main/InfiniteWavePanel");
    RegisterStandInTemplate<PopupAchievement>("Prefab/UI/Main/PopupAchievement");
    RegisterStandInTemplate<PopupCoupon>("Prefab/UI/Main/PopupCoupon");
    RegisterStandInTemplate<PopupCouponGetItem>("Prefab/UI/Main/PopupCouponGetItem");
    RegisterStandInTemplate<PopupDailyDungeon>("Prefab/UI/Main/PopupDailyDungeon");
    RegisterStandInTemplate<PopupDailyDungeonStart>("Prefab/UI/Main/PopupDailyDungeonStart");
    RegisterStandInTemplate<PopupDailyQuest>("Prefab/UI/Main/PopupDailyQuest");
    RegisterStandInTemplate<PopupDailyReward>("Prefab/UI/Main/PopupDailyReward");
    RegisterStandInTemplate<PopupGrowQuest>("Prefab/UI/Main/PopupGrowQuest");
    RegisterStandInTemplate<PopupSettingLanguage>("Prefab/UI/Main/PopupLanguage");
    RegisterStandInTemplate<PopupProducers>("Prefab/UI/Main/PopupProducers");
    RegisterStandInTemplate<PopupSetting>("Prefab/UI/Main/PopupSetting");
    RegisterStandInTemplate<PopupSocial>("Prefab/UI/Main/PopupSocial");
    RegisterStandInTemplate<PopupSpecialDailyReward>("Prefab/UI/Main/PopupSpecialDailyReward");
    RegisterStandInTemplate<PopupSpecialDailyRewardGetItem>("Prefab/UI/Main/PopupSpecialDailyRewardGetItem");
    engine::Resources::RegisterTemplate(ModeTemplates::DAILY_QUEST_CHEST_SLOT, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->sizeDelta = {150, 150};
        TemplateKit::Picture(root, PopupTemplateParts::PANEL_COLOR);
        root.AddComponent<engine::Button>();
        root.AddComponent<DailyQuestChestSlot>();
        TemplateKit::Label(root, "Text_Progress", "Quests", 24, {0, -50}, {150, 40});
    });
}
