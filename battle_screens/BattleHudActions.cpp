// The overlay's two buttons: recall (the animal leaves, half its price comes back) and upgrade
// (this animal one battle level up, for 1, 2, 3 ... elixir).
#include <algorithm>
#include <string>

#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/SpineManager.h"
#include "battle/StatusHelper.h"
#include "battle_screens/BattleHud.h"
#include "battle_screens/BattleScreenRules.h"
#include "data/DataManager.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/ShamanController.h"

namespace {
constexpr engine::Color PURE_RED{1, 0, 0, 1};

void Toast(int id, engine::Color color) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, color);
}
}  // namespace

// Raises the range event without an argument, where OnClickRecall passes this overlay along.
// OnClickUpgrade calls it before its checks, so a refused upgrade restores the speed as well.
void BattleHud::RestoreSpeedAndHideRange() {
    if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
    EventManager::performNewCommonEvent(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
}

void BattleHud::OnClickRecall() {
    BattleInputLog::Took(BattleAction::UnitRecall);
    auto* model = UserManager::Instance.Get();
    // Refused up to and including the CreateGift step. The comparison relies on the TutorialStep
    // values being numbered in the order they are played; without a user model the check is
    // skipped.
    if (model && static_cast<int>(model->TutorialStep) <= static_cast<int>(TutorialStep::CreateGift)) {
        Toast(StringConstants::CANT_USE_ON_TUTORIAL, engine::Color::White());
        return;
    }
    auto* animal = dynamic_cast<AnimalController*>(mController.Get());
    if (!animal) return;
    // The card, the discount and the refund are all dealt with while the animal is alive; OnDead
    // comes last, so nothing here touches the animal after it.
    const CardData& card = animal->Data();
    float discount = StatusHelper::GetBuffOnSynergy(SynergyBuffType::ElixirCountDecrease, card.ID);
    EventManager::performNewCommonEventArg(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES, engine::Ref<UnitHud>(this));
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_SELF,
                                           BattleScreenRules::RecallRefund(card.NeedElixir(), discount));
    // From here on IsOnRecallButton reports false for this overlay.
    if (auto* recall = mObj_Recall.Get()) recall->SetActive(false);
    if (auto* manager = AnimalManager::Instance.Get()) manager->OnOffAnimalColliders(true, nullptr);
    animal->OnDead();
}

void BattleHud::OnClickUpgrade() {
    BattleInputLog::Took(BattleAction::UnitUpgrade);
    auto* animal = dynamic_cast<AnimalController*>(mController.Get());
    const AnimalProto* row = animal ? animal->AnimalRow() : nullptr;
    if (!row) return;
    auto index = static_cast<std::size_t>(row->ClassType);
    // Closed before the upgrade is checked, so the buttons disappear on a refused click too.
    OnOffHUDButtons(false);
    RestoreSpeedAndHideRange();
    auto* battle = BattleManager::Instance.Get();
    auto* model = UserManager::Instance.Get();
    const ::StatProto* stat = model ? model->StatProto() : nullptr;
    const std::size_t tableLength = DataManager::GameSettings().ClassUpgradeNeedElixir.size();
    using Refusal = BattleScreenRules::UpgradeRefusal;
    // Missing objects turn into values that speak against the upgrade: no battle counts as not
    // playing with 0 elixir, and no stat row as an allowed level of 0.
    Refusal refusal = BattleScreenRules::CheckUnitUpgrade(battle && battle->IsPlayBattle(),
                                                          battle ? battle->CurrentElixir() : 0, mCurrentUpgradeElixir,
                                                          mUpgradeLevel, stat ? stat->BattleUpgrade : 0, tableLength);
    if (refusal == Refusal::NotEnoughElixir) Toast(StringConstants::NOT_ENOUGH_ELIXIR, PURE_RED);
    if (refusal == Refusal::LockedForLevel) Toast(StringConstants::BATTLE_UPGRADE_LOCK_FOR_LEVEL, PURE_RED);
    // Refusals other than the two with a toast end silently. Past this line battle is used without
    // a null test, which rests on CheckUnitUpgrade refusing when its first argument is false.
    if (refusal != Refusal::None) return;

    if (auto* shaman = dynamic_cast<ShamanController*>(battle->Shaman()))
        shaman->UpdateAnimation(MainCharacterMotionType::Upgrade, false);
    animal->UpgradeAliveAnimals();
    // Sent before the increments, so the event carries the price of this upgrade and not the next
    // one's.
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_UPGRADE_SUMMON, mCurrentUpgradeElixir);
    ++mUpgradeLevel;
    ++mCurrentUpgradeElixir;
    // With a table of 3 entries, the first two upgrades move the label to 2 and then 3; the third
    // brings the level to 3 and hides the button instead of showing another price.
    if (mUpgradeLevel >= static_cast<int>(tableLength)) {
        if (index < mButton_Upgrade.size())
            if (auto* button = mButton_Upgrade[index].Get()) button->gameObject().SetActive(false);
        return;
    }
    mCurrentUpgradeElixir = std::min(mCurrentUpgradeElixir, static_cast<int>(tableLength));
    if (index < mText_UpgradeElixir.size())
        if (auto* label = mText_UpgradeElixir[index].Get()) label->text = std::to_string(mCurrentUpgradeElixir);
    RestoreSpeedAndHideRange();
}
