/*
 * Keeps the tutorial's steps as one compile-time table and looks rows up by step number. The
 * number is used directly as the array index, so a row's place must equal its enum value; a
 * static_assert checks that during compilation. Adding a step therefore touches the enum, the
 * table with its size, and LAST in the header: with a 47th row but LAST still 45, Find(46) would
 * return null. A row that gives no next step, or writes {} for it, holds ClickStageButton, the
 * value 0, which matters only for presses that open a next step.
 */
#include "lobby/TutorialSteps.h"

#include <array>

#include "framework/StringConstants.h"

namespace {

using S = TutorialDetailStep;
using H = TutorialHand;
using P = TutorialPress;
using T = StringConstants;

// Step 33 closes once its update succeeds: with the update alone the overlay stayed open for
// ever (the back key cannot leave it) and every further press advanced the server a step.
constexpr std::array<TutorialStepRow, 46> kSteps{{
    {S::ClickStageButton, "ClickStageButton", T::TUTO_CLICK_STAGE_BUTTON, H::Hand1, P::Ignore},
    {S::WelcomeBattle, "WelcomeBattle", T::TUTO_WELCOME, H::Hidden, P::Next, S::Elixir},
    {S::Elixir, "Elixir", T::TUTO_ELIXIR, H::Hand1, P::Next, S::BuildGroundInfo},
    {S::BuildGroundInfo, "BuildGroundInfo", T::TUTO_BUILD_GROUND_INFO, H::Hand2, P::Next, S::SelectAttacker},
    {S::SelectAttacker, "SelectAttacker", T::TUTO_SELECT_ATTACKER, H::Hand1, P::Ignore},
    {S::CreateAttacker, "CreateAttacker", 0, H::ScenePoint, P::Ignore, {}, "TutorialPos/CreateAttacker"},
    {S::FinishSummon, "FinishSummon", T::TUTO_FINISH, H::Hidden, P::Finish},
    {S::MonsterCount, "MonsterCount", T::TUTO_TOTAL_MONSTERS, H::Hand2, P::Next, S::MainCharacterInfo},
    {S::Upgrade, "Upgrade", T::TUTO_SOUL_UPGRADE, H::Hand1, P::Next, S::MainCharacterInfo},
    {S::MainCharacterInfo, "MainCharacterInfo", T::TUTO_MAINCHARACTER, H::Hidden, P::Finish},
    {S::FinishStage1, "FinishStage1", 0, H::Hidden, P::Ignore},
    {S::SelectTanker, "SelectTanker", T::TUTO_SELECT_TANKER, H::Hand1, P::Ignore},
    {S::CreateTanker, "CreateTanker", 0, H::ScenePoint, P::Ignore, {}, "TutorialPos/CreateTanker"},
    {S::SelectHelper, "SelectHelper", T::TUTO_SELECT_HELPER, H::Hand1, P::Ignore},
    {S::CreateHelper, "CreateHelper", 0, H::ScenePoint, P::Ignore, {}, "TutorialPos/CreateHelper"},
    {S::FinishStage2, "FinishStage2", 0, H::Hidden, P::Ignore},
    {S::SelectBasicSkill, "SelectBasicSkill", T::TUTO_SELECT_FIREBALL, H::Hand1, P::Ignore},
    {S::SelectGroundSkill, "SelectGroundSkill", T::TUTO_SELECT_FIREBALL_MULTI, H::Hand1, P::Ignore},
    {S::SelectGround, "SelectGround", T::TUTO_SELECT_ENABLE_PLACE, H::ScenePoint, P::Ignore, {},
     "TutorialPos/UseGroundSkillCard"},
    {S::UseGroundSkill, "UseGroundSkill", T::TUTO_INFO_FIREBALL_MULTI, H::ScenePoint, P::Ignore, {},
     "TutorialPos/UseGroundSkillCard"},
    {S::QuicklyMode, "QuicklyMode", T::TUTO_DOUBLE_SPEED, H::Hand2InRect, P::Ignore},
    {S::FinishStage3, "FinishStage3", 0, H::Hidden, P::Ignore},
    {S::FinishBattle, "FinishBattle", T::TUTO_FINISH, H::Hidden, P::UpdateAndFinish},
    {S::ClickCardSettingButton, "ClickCardSettingButton", T::TUTO_CLICK_CARDSETTING_BUTTON, H::Hand1, P::Ignore},
    {S::CardSettingInfoDeck, "CardSettingInfoDeck", T::TUTO_CARDSETTING_INFO_DECK, H::Hidden, P::Next,
     S::CardSettingInfoList},
    {S::CardSettingInfoList, "CardSettingInfoList", T::TUTO_CARDSETTING_INFO_LIST, H::Hidden, P::Next,
     S::CardSettingInfoTabs},
    {S::CardSettingInfoTabs, "CardSettingInfoTabs", T::TUTO_CARDSETTING_INFO_TAB, H::Hidden, P::UpdateThenShaman},
    {S::UpgradeCardStatInfo, "UpgradeCardStatInfo", T::TUTO_CARDSETTING_INFO_TAB, H::Hidden, P::Next, S::UpgradeSort},
    {S::UpgradeSort, "UpgradeSort", T::TUTO_UPGRADE_SORT, H::Hidden, P::Next, S::UpgradeButtonInfo},
    {S::UpgradeButtonInfo, "UpgradeButtonInfo", T::TUTO_UPGRADE_BUTTON_INFO, H::Hidden, P::Next, S::UpgradeUseButton},
    {S::UpgradeUseButton, "UpgradeUseButton", T::TUTO_UPGRADE_USE_BUTTON, H::Hand1, P::Ignore},
    {S::CardSetInfo, "CardSetInfo", T::TUTO_CARD_SET_INFO, H::Hidden, P::Next, S::MergeInfo},
    {S::MergeInfo, "MergeInfo", T::TUTO_MERGE_INFO, H::Hidden, P::Next, S::SynergyInfo},
    {S::SynergyInfo, "SynergyInfo", T::TUTO_SYNERGY_INFO, H::Hidden, P::UpdateThenFinish},
    {S::ShamanTouch, "ShamanTouch", T::TUTO_SHAMAN_TOUCH, H::Hand1, P::Ignore},
    {S::ShamanUpgradeInfo, "ShamanUpgradeInfo", T::TUTO_SHAMAN_UPGRADE_INFO, H::Hidden, P::Next, S::ShamanSkinInfo},
    {S::ShamanSkinInfo, "ShamanSkinInfo", T::TUTO_SHAMAN_SKIN_INFO, H::Hidden, P::CloseToLobby, S::MainOtherContents},
    {S::MainOtherContents, "MainOtherContents", T::TUTO_MAIN_OTHER_CONTENTS, H::Hidden, P::FinishLobby},
    {S::ShamanUpgradeAfterInfoAndFinishLobbyTutorial, "ShamanUpgradeAfterInfoAndFinishLobbyTutorial",
     T::TUTO_SHAMAN_UPGRADE_AFTER_INFO, H::Hidden, P::FinishLobbyAndPopups},
    {S::ClickReverseButton, "ClickReverseButton", T::TUTO_LOBBY_CLICK_REVERSE_BUTTON, H::Hand2, P::Ignore},
    {S::ReverseInfo, "ReverseInfo", T::TUTO_REVERSE_INFO, H::Hidden, P::UpdateAndFinish},
    {S::StageLevelInfo, "StageLevelInfo", T::TUTO_STAGE_LEVEL_INFO, H::Hidden, P::Next, S::ClickStageNormalButton},
    {S::ClickStageNormalButton, "ClickStageNormalButton", T::TUTO_CLICK_STAGE_NORMAL_BUTTON, H::Hand1, P::Ignore},
    {S::MoveSuccess, "MoveSuccess", T::TUTO_SUMMON_MOVE_SUCCESS, H::Hidden, P::Next, S::UpgradeSummonTouchOnBattle},
    {S::UpgradeSummonTouchOnBattle, "UpgradeSummonTouchOnBattle", T::TUTO_TOUCH_SUMMON_ON_BATTLE, H::Hand1, P::Ignore},
    {S::UpgradeButtonTouchOnBattle, "UpgradeButtonTouchOnBattle", T::TUTO_UPGRADE_SUMMON_ON_BATTLE, H::Hand1,
     P::Ignore},
}};

// Compares each row's own step value with its index and stops at the first mismatch. If the rows
// of WelcomeBattle (1) and Elixir (2) were swapped, index 1 would hold step 2 and the result would
// be false. Being constexpr, it can run inside the static_assert below.
constexpr bool InValueOrder() {
    // The bound is the declared array size, not the number of rows written: with a size of 47 and
    // 46 rows, the last element would be zero-filled, its step 0 would differ from 46, and the
    // check would fail.
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        if (static_cast<std::size_t>(kSteps[i].step) != i) return false;
    return true;
}
static_assert(InValueOrder(), "the step table is indexed by step value");

}  // namespace

namespace TutorialSteps {

// A view of the static table, not a copy; it owns nothing and stays valid for the whole run.
std::span<const TutorialStepRow> All() { return kSteps; }

// The pointer leads into the static table, so callers may keep it and must not free it. They have
// to test it for null before reading the row.
const TutorialStepRow* Find(int step) {
    // The range test has to come before the cast below: -1 turned into std::size_t becomes a huge
    // index far past the array. 0 and 45 are both accepted.
    if (step < FIRST || step > LAST) return nullptr;
    return &kSteps[static_cast<std::size_t>(step)];
}

// Goes through the int overload so that an enum value cast from an arbitrary number meets the same
// range test.
const TutorialStepRow* Find(TutorialDetailStep step) { return Find(static_cast<int>(step)); }

}  // namespace TutorialSteps
