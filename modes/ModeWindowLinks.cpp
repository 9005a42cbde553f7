// The lobby registry's getters of the mode, quest, reward and settings windows.
#include "lobby/MainWindowLinker.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupInfiniteWaveRankReward.h"
#include "modes/PopupNickname.h"
#include "modes/PopupPVP.h"
#include "modes/PopupPVPRank.h"
#include "modes/PopupPVPRecord.h"
#include "modes/PopupRank.h"
#include "modes/PopupSeasonRewards.h"
#include "modes/PopupPVPRankReward.h"

// The first argument is the getter's name on the lobby registry and the second the window's class.
// They are the same on every line but PopupLanguage's, whose class is PopupSettingLanguage.
// Callers go through MainWindowLinker and should test both the registry and the window it returns
// before opening, as the achievement popup does for the new-skin popup. The nickname getter serves
// the lobby's copy of that popup; the title scene makes its own from the same template. A new
// window needs its line here as well as a registered template.
BRACKMOOR_MAIN_WINDOW_LINK(InfiniteWavePanel, InfiniteWavePanel, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupAchievement, PopupAchievement, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupCoupon, PopupCoupon, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupCouponGetItem, PopupCouponGetItem, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupDailyDungeon, PopupDailyDungeon, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupDailyDungeonStart, PopupDailyDungeonStart, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupDailyQuest, PopupDailyQuest, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupDailyReward, PopupDailyReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupGrowQuest, PopupGrowQuest, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupInfiniteWaveRankReward, PopupInfiniteWaveRankReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupInfiniteWaveReward, PopupInfiniteWaveReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupLanguage, PopupSettingLanguage, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupNickname, PopupNickname, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVP, PopupPVP, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPRank, PopupPVPRank, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPRankReward, PopupPVPRankReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPRecord, PopupPVPRecord, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPReward, PopupPVPReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupProducers, PopupProducers, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupRank, PopupRank, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSetting, PopupSetting, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSocial, PopupSocial, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSpecialDailyReward, PopupSpecialDailyReward, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSpecialDailyRewardGetItem, PopupSpecialDailyRewardGetItem, "")
