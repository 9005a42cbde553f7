// The mode, quest, reward and settings windows the lobby and the other screens open (each built
// under its own name and template; none stands in any more), their template paths, and the
// registration of every mode template at start-up.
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
#include "modes/PopupDailyReward.h"
#include "modes/PopupSpecialDailyReward.h"
#include "modes/PopupSpecialDailyRewardGetItem.h"
#include "modes/PopupCoupon.h"
#include "modes/PopupGrowQuest.h"
#include "modes/PopupSetting.h"
#include "modes/PopupSettingLanguage.h"
#include "modes/PopupSocial.h"

namespace ModeTemplates {
inline constexpr const char* DAILY_QUEST_CHEST_SLOT = "Prefab/UI/Main/DailyQuestChestSlot";
inline constexpr const char* POPUP_DAILY_QUEST = "Prefab/UI/Main/PopupDailyQuest";
inline constexpr const char* DAILY_QUEST_LIST_CELL = "Prefab/UI/Main/PopupDailyQuestListCell";
inline constexpr const char* POPUP_ACHIEVEMENT = "Prefab/UI/Main/PopupAchievement";
inline constexpr const char* ACHIEVEMENT_LIST_CELL = "Prefab/UI/Main/AchievementListCell";
inline constexpr const char* POPUP_GROW_QUEST = "Prefab/UI/Main/PopupGrowQuest";
inline constexpr const char* GROW_QUEST_LIST_CELL = "Prefab/UI/Main/GrowQuestListCell";
inline constexpr const char* POPUP_DAILY_REWARD = "Prefab/UI/Main/PopupDailyReward";
inline constexpr const char* POPUP_SPECIAL_DAILY_REWARD = "Prefab/UI/Main/PopupSpecialDailyReward";
inline constexpr const char* POPUP_SPECIAL_DAILY_REWARD_GET_ITEM = "Prefab/UI/Main/PopupSpecialDailyRewardGetItem";
inline constexpr const char* DAILY_REWARD_SLOT = "Prefab/UI/Main/DailyRewardSlot";
// Day slots of the calendars' templates, as many as the sample tables have rows.
inline constexpr int DAILY_REWARD_DAYS = 28;
inline constexpr int SPECIAL_DAILY_REWARD_DAYS = 7;
inline constexpr const char* POPUP_SETTING = "Prefab/UI/Main/PopupSetting";
inline constexpr const char* POPUP_LANGUAGE = "Prefab/UI/Main/PopupLanguage";
inline constexpr const char* POPUP_PRODUCERS = "Prefab/UI/Main/PopupProducers";
inline constexpr const char* POPUP_COUPON = "Prefab/UI/Main/PopupCoupon";
inline constexpr const char* POPUP_COUPON_GET_ITEM = "Prefab/UI/Main/PopupCouponGetItem";
}  // namespace ModeTemplates

// The quest windows' templates (QuestTemplates.cpp), registered with the others.
void RegisterQuestTemplates();
// The login calendars' templates (DailyRewardTemplates.cpp), registered with the others.
void RegisterDailyRewardTemplates();
// The settings, language, credits and coupon popups' templates (SettingTemplates.cpp).
void RegisterSettingTemplates();

// The mode windows' templates, for the game's start-up.
void RegisterModeTemplates();
