// The one widget that shows a card anywhere in the game: the deck and card lists, the card info
// and upgrade popup, rewards, the daily summon, synergy and merge screens, the card book, and the
// battle hand, where it also runs the summon and skill cool-downs. The caller names the use with
// a CardSlotType and the slot fills only that use's controls; every other control keeps what it
// showed before.
//
//   slot->SetupData(CardSlotType::Battle, card, true);   // a card of the battle hand
//   slot->SetupData(CardSlotType::TeamSetting, nullptr, false);   // an empty deck place
//   slot->StartCoolDown(false);                          // after a summon
//
// The controls come from the slot's template (CardSlotTemplate.h), found by their names when the
// slot is created; any may be missing, and the upgrade arrow is optional everywhere. The card art
// loads from the "Card" bundle and fades in; a newer SetupData stops a load still running.
#pragma once
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ProgressBar.h"
#include "widgets/ShinyEffect.h"

enum class CardSlotType {
    CardListCell = 0, TeamSetting = 1, Battle = 2, Shop = 3, Upgrade = 4, DailySummon = 5, SynergySetting = 6,
    SetSynergy = 7, StageReward = 8, StagePreviewReward = 9, Gotcha = 10, SynthesisResult = 11, Book = 12, PVP = 13
};

class CardSlot : public engine::Component {
public:
    void Awake() override;

    void SetupData(CardSlotType type, std::shared_ptr<const CardData> data, bool isOn);
    const std::shared_ptr<const CardData>& Data() const { return mData; }
    void SetData(std::shared_ptr<const CardData> data) { mData = std::move(data); }
    // The slot holds a card (its face is shown).
    bool IsActive() const;
    // The card art's sprite is set.
    bool IsLoad() const;

    // The selection highlight.
    void OnClickButton(bool isOn);
    // The skill cool-down (the skill's CoolDown) or the summon cool-down (CardUseCooldown, half in
    // reverse-type battles). A new cool-down replaces one still running.
    void StartCoolDown(bool isSkill);
    bool IsCoolingDown() const { return !mCoolDown.IsDone(); }
    // True: the card in colour (it can be paid); false: greyed.
    void UpdateGrayScales(bool isOn);

    engine::Ref<engine::GameObject> mObj_Root;
    engine::Ref<engine::Image> mImage_BG;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_NeedPoint;
    engine::Ref<engine::Text> mText_AttackRange;
    engine::Ref<engine::Text> mText_Level;
    engine::Ref<engine::Text> mText_CardPieceCount;
    engine::Ref<ProgressBar> mProgress_CardPiece;
    engine::Ref<ShinyEffect> mShinyProgress;
    engine::Ref<engine::Text> mText_GetCount;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Text> mText_Desc;
    engine::Ref<engine::Text> mText_Grade;
    engine::Ref<engine::GameObject> mObj_BuySuccess;
    engine::Ref<engine::GameObject> mObj_Selected;
    engine::Ref<engine::Image> mImage_Cooldown;
    engine::Ref<engine::Image> mImage_ClassType;
    std::vector<engine::Ref<GrayScaleEffect>> mGrayScales;
    engine::Ref<engine::GameObject> mObj_UpgradeArrow;
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::Animator> mAnim_Cooldown;

private:
    // The layouts (CardSlotLayouts.cpp).
    void ApplyLayout(CardSlotType type, const CardData& card);
    void LevelBlock(const CardData& card, bool withArrow, bool withShine);
    void ClassIconRule(const CardData& card);
    static engine::Routine CoCoolDown(engine::Ref<CardSlot> self, float total);

    std::shared_ptr<const CardData> mData;
    engine::Coroutine mLoad;
    engine::Coroutine mCoolDown;
};
