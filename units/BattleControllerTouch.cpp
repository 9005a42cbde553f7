// Touches on a unit: a tap opens it (slow motion, its HUD buttons, its range tiles) or closes it;
// with a skill card selected, the release aims the card at the unit.
#include <memory>

#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/SkillTargetRequest.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/BattleControllerBase.h"
#include "units/UnitScreens.h"

namespace {
// Without a game instance manager the battle counts as an ordinary one.
bool IsReverseBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}
}  // namespace

// Stores the local position at press time. OnPointerUp compares against it exactly, so a unit that
// moved at all between press and release is not treated as tapped.
void BattleControllerBase::OnPointerDown(const engine::PointerEvent& /*event*/) {
    BattleInputLog::Took(BattleAction::UnitDown);
    // The event carries no unit here, unlike the one sent when a unit opens.
    if (auto* hud = mBattleHud.Get(); hud && hud->IsOnRecallButton())
        EventManager::performNewCommonEvent(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
    mDefaultPos = transform().localPosition;
}

void BattleControllerBase::OnPointerUp(const engine::PointerEvent& /*event*/) {
    BattleInputLog::Took(mUserLastSelectedCard ? BattleAction::SkillTarget : BattleAction::UnitUp);
    if (mUserLastSelectedCard) {
        const SkillProto* skill = mUserLastSelectedCard->SkillProto();
        // A refusal returns before the request is built and leaves mUserLastSelectedCard set, so
        // the next release can try another unit. The check applies to skills with the Animal apply
        // type; a card without a skill row, or with another apply type, goes straight on to the
        // request.
        if (skill && skill->ApplyType == SkillApplyType::Animal && !CheckCanUseSkill()) {
            engine::Time::SetTimeScale(DataManager::GameSettings().SlowSpeed);
            return;  // the selection stays open
        }
        // The request holds its own copy of the card, so clearing or replacing the selection later
        // does not change what was aimed.
        auto card = std::make_shared<const CardData>(*mUserLastSelectedCard);
        auto request = std::make_shared<SkillTargetRequest>(card, &gameObject(), SkillUserType::User);
        EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_SKILL_TARGETS, request);
        return;
    }

    auto* animals = AnimalManager::Instance.Get();
    if (!animals || IsReverseBattle() || transform().localPosition != mDefaultPos) {
        OnOffHUDButtons(false);
        return;
    }
    auto* hud = mBattleHud.Get();
    if (hud && hud->IsOnRecallButton()) {  // a second tap on an open unit closes it
        if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
        OnOffHUDButtons(false);
        EventManager::performNewCommonEvent(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
        return;
    }
    auto* user = UserManager::Instance.Get();
    auto* tutorial = UnitScreens::CurrentTutorial();
    if (user && user->TutorialStep == TutorialStep::CreateID && tutorial &&
        tutorial->CurrentStep() == TutorialDetailStep::UpgradeSummonTouchOnBattle) {
        // At this tutorial step a tap opens only the unit standing at (0, -1, 0). A tap elsewhere
        // ends here, before slow motion starts or a button shows.
        if (transform().Position() != engine::Vector3{0, -1, 0}) return;
        animals->OnOffTutorialCircle(false);
        tutorial->PlayingTutorial(TutorialDetailStep::UpgradeButtonTouchOnBattle);
    }
    engine::Time::SetTimeScale(DataManager::GameSettings().SlowSpeed);
    // The call for all animals comes before this unit's own buttons go on, so that it cannot
    // switch them off again.
    animals->OnOffAnimalsRecallButton(false);
    OnOffHUDButtons(true);
    if (auto* box = mCollider.Get()) box->SetEnabled(true);
    EventManager::performNewCommonEventArg(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES, engine::Ref<BattleUnit>(this));
}

// Decides by skill type and unit class. A heal needs a Tanker unless the battle is reversed. A
// delay or damage buff with a target count of 1 is refused on a Tanker, while the same buff with a
// count of 2 is accepted. A missing skill row passes, but a missing animal row counts as not a
// Tanker.
bool BattleControllerBase::CheckCanUseSkill() const {
    if (!mUserLastSelectedCard) return false;
    const SkillProto* skill = mUserLastSelectedCard->SkillProto();
    if (!skill) return true;
    const AnimalProto* row = AnimalRow();
    bool tanker = row && row->ClassType == ClassType::Tanker;
    switch (skill->SkillType) {
        case SkillType::Card_Heal:
            return IsReverseBattle() || tanker;
        case SkillType::Card_AttackDelay_Buff:
        case SkillType::Card_AttackDamage_Buff:
            return skill->TargetCount() != 1 || !tanker;
        default:
            return true;
    }
}

// The card is copied into the selection, and a null card clears it, which puts OnPointerUp back on
// its tap path. The collider follows isOn whether or not a card is given.
void BattleControllerBase::OnOffColliderWithSkill(bool isOn, const CardData* card) {
    if (auto* box = mCollider.Get()) box->SetEnabled(isOn);
    if (card)
        mUserLastSelectedCard = *card;
    else
        mUserLastSelectedCard.reset();
    const SkillProto* skill = card ? card->SkillProto() : nullptr;
    bool arrow = isOn && skill && skill->TargetType == SkillTargetType::Unit;
    if (auto* hud = mBattleHud.Get()) hud->OnOffSkillArrow(arrow);
}
