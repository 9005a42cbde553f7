// Stand-ins for the mode, quest, reward and settings windows until those screens are built: each
// opens with its name and a close button and is done when closed; the operations the lobby and
// the other screens call are here with their final signatures. The modes' own issues replace
// each class with the real one under the same name and template.
#pragma once
#include <memory>

#include "backend/ResponseQuests.h"
#include "backend/StandInPopup.h"
#include "engine/GameObject.h"
#include "modes/DailyQuestChestSlot.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/PopupAchievement.h"
#include "modes/PopupDailyDungeon.h"
#include "modes/PopupDailyDungeonStart.h"
#include "modes/PopupDailyQuest.h"
#include "modes/PopupCoupon.h"
#include "modes/PopupGrowQuest.h"
#include "modes/PopupSetting.h"
#include "modes/PopupSettingLanguage.h"
#include "modes/PopupSocial.h"

#define BRACKMOOR_MODE_STAND_IN(Window)                      \
    class Window : public StandInPopup {                     \
    public:                                                  \
        Result OpenPopup() { return OpenStandIn(); }         \
    };

BRACKMOOR_MODE_STAND_IN(PopupSpecialDailyRewardGetItem)
#undef BRACKMOOR_MODE_STAND_IN

// The login calendars: with the daily reset's answer they show the day's reward, without one
// only the calendar.
class PopupDailyReward : public StandInPopup {
public:
    Result OpenPopup(std::shared_ptr<ResponseUpdateInit> /*response*/) { return OpenStandIn(); }
};
class PopupSpecialDailyReward : public StandInPopup {
public:
    Result OpenPopup(std::shared_ptr<ResponseUpdateInit> /*response*/) { return OpenStandIn(); }
};

namespace ModeTemplates {
inline constexpr const char* DAILY_QUEST_CHEST_SLOT = "Prefab/UI/Main/DailyQuestChestSlot";
inline constexpr const char* POPUP_DAILY_QUEST = "Prefab/UI/Main/PopupDailyQuest";
inline constexpr const char* DAILY_QUEST_LIST_CELL = "Prefab/UI/Main/PopupDailyQuestListCell";
inline constexpr const char* POPUP_ACHIEVEMENT = "Prefab/UI/Main/PopupAchievement";
inline constexpr const char* ACHIEVEMENT_LIST_CELL = "Prefab/UI/Main/AchievementListCell";
inline constexpr const char* POPUP_GROW_QUEST = "Prefab/UI/Main/PopupGrowQuest";
inline constexpr const char* GROW_QUEST_LIST_CELL = "Prefab/UI/Main/GrowQuestListCell";
inline constexpr const char* POPUP_SETTING = "Prefab/UI/Main/PopupSetting";
inline constexpr const char* POPUP_LANGUAGE = "Prefab/UI/Main/PopupLanguage";
inline constexpr const char* POPUP_PRODUCERS = "Prefab/UI/Main/PopupProducers";
inline constexpr const char* POPUP_COUPON = "Prefab/UI/Main/PopupCoupon";
inline constexpr const char* POPUP_COUPON_GET_ITEM = "Prefab/UI/Main/PopupCouponGetItem";
}  // namespace ModeTemplates

// The quest windows' templates (QuestTemplates.cpp), registered with the others.
void RegisterQuestTemplates();
// The settings, language, credits and coupon popups' templates (SettingTemplates.cpp).
void RegisterSettingTemplates();

// The mode windows' templates, for the game's start-up.
void RegisterModeTemplates();
