// The card details and upgrade popup: one card's grade, class, level, stats and skill, in two
// forms. The info-only form shows one card and offers nothing but closing (the new-card reveal
// opens it, in the lobby and in battle). The browsable form walks one of three lists chosen with
// the sort button (the battle deck of a team, the owned cards given, the unowned cards given),
// hands a card back to the deck editor with the use button, and upgrades the shown card while the
// upgrade button is held: each step is applied to the player's own record at once, and one
// "Upgrade" with the number of steps is sent when the hold ends.
//
//   auto result = popup->OpenPopup(0, owned, notOwned, CardUpgradeSort::CardList, team);
//   co_await result;
//   if (result->Value.IsUpgrade) ...;   if (result->Value.UseCard) ...;
//
// Faults mended here: a refused commit puts the card back as it was before the hold; closing
// during a hold ends it as a release does and closes once the commit is done; a gold budget equal
// to a step's price is enough, as everywhere else; a step without a usable upgrade row is refused
// (20057) instead of reading a missing row.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/ButtonSort.h"

enum class CardUpgradeSort { BattleDeck = 0, CardList = 1, NotHaveList = 2 };

class PopupUpgradeAndInfo : public WindowBase {
public:
    struct UpgradeInfos {
        std::optional<CardData> UseCard;   // set only by the use button
        bool IsUpgrade = false;            // an upgrade went through while the popup was open
    };
    using Result = std::shared_ptr<WindowResult<UpgradeInfos>>;

    static constexpr float TRY_TIME = 3.0f;   // seconds after an accepted press before the next
    static constexpr float WAIT_TIME = 0.5f;  // seconds between steps while held

    struct TankerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> Hp, IncreaseHp;
    };
    struct AttackerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, AttackDamage, AttackTarget, AttackDelay, SplashType, IncreaseAttackDamage;
    };
    struct HelperStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, HealDamage, HealTarget, HealDelay, IncreaseHealDamage;
    };

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }
    void Update() override;

    // The info-only form.
    Result OpenPopup(const CardData& data);
    // The browsable form: `index` is a position in the list of `openType` (for BattleDeck a
    // position in the deck of `selectTeamIndex`).
    Result OpenPopup(int index, std::vector<CardData> cardDataList, std::vector<CardData> notHaveCardList,
                     CardUpgradeSort openType, int selectTeamIndex);

    void OnClickUpgradeDown();
    void OnClickUpgradeUp();
    void OnClickUse();
    void OnClickBefore();
    void OnClickNext();
    void OnClickHelp();
    void OnClickSort();

    // Shows a card: the player's own record when the player holds it, else the card as given.
    void RefreshData(const CardData& card);

    // The card shown (the player's record for an owned card); null when nothing is shown.
    const CardData* ShownCard() const;
    bool IsHolding() const { return mIsUpgrade; }
    bool IsCommitting() const { return mCommitting; }
    int UpgradeCount() const { return mUpgradeCount; }
    CardUpgradeSort CurrentSort() const;
    int CurrentIndex() const { return mCurrentIndex; }
    const std::vector<CardData>& CurrentList() const { return mCurrentCardList; }
    bool IsOpen() const { return static_cast<bool>(mResult); }

    // Controls, from the template (CardPopupTemplates.h).
    engine::Ref<engine::GameObject> mButton_Upgrade;
    engine::Ref<engine::Text> mText_Title;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::Text> mText_Grade, mText_Desc, mText_Class;
    engine::Ref<ButtonSort> mButtonSort;
    engine::Ref<engine::GameObject> mObj_UseButton, mObj_UpgradeButton;
    engine::Ref<engine::GameObject> mObj_EmptyNotHave, mObj_EmptyDeck, mObj_On;
    engine::Ref<engine::GameObject> mObj_PrevButton, mObj_NextButton, mObj_Help;
    TankerStatInfo mTankerStatInfo;
    AttackerStatInfo mAttackerStatInfo;
    HelperStatInfo mHelperStatInfo;
    engine::Ref<engine::GameObject> mObj_SkillStat;
    engine::Ref<engine::Text> mText_SkillDamage, mText_SkillHeal, mText_SkillPercent, mText_SkillDuration,
        mText_SkillTaget, mText_SkillCoolDown;
    engine::Ref<engine::Text> mText_IncreaseSkillDamage, mText_IncreaseSkillHeal, mText_IncreaseSkillPercent;
    engine::Ref<engine::GameObject> mObj_AnimalSkill;
    engine::Ref<engine::Text> mText_AnimalSkillDamage, mText_AnimalSkillPercent, mText_AnimalSkillDuration,
        mText_AnimalSkillActuationCount;
    engine::Ref<engine::Image> mImage_AnimalSkillSlot;
    engine::Ref<engine::Text> mText_AnimalSkillDesc, mText_AnimalSkillName;

private:
    // Opening and lists (PopupUpgradeAndInfo.cpp).
    std::vector<CardData> DeckList(int teamIndex) const;
    const std::vector<CardData>& ListOf(CardUpgradeSort kind) const;
    void ShowButtonsFor(CardUpgradeSort kind);
    // The matching empty mark, no detail area or action buttons, title string 42.
    void ShowEmpty(CardUpgradeSort kind);
    void StopRoutines();
    void Finish();

    // Details and count-ups (PopupUpgradeAndInfoDetails.cpp).
    void ShowSkillCard(const CardData& card);
    void ShowAnimalCard(const CardData& card);
    void ShowAnimalSkill(const CardData& card);
    static engine::Routine CoCountUp(engine::Ref<engine::Text> text, float diff, bool percent);

    // The hold and its commit (PopupUpgradeAndInfoHold.cpp).
    void TryStep();
    void EndHold();
    static engine::Routine CoUpgrade(engine::Ref<PopupUpgradeAndInfo> self, int cardId, int count, int startLevel,
                                     int startPieces);

    Result mResult;
    std::optional<CardData> mCardData;   // the shown card when the player does not hold it
    int mCardId = 0;                     // the shown card's id; 0 when none
    engine::Ref<engine::Animator> mAnim_Complete;
    std::vector<CardData> mAvailableCards, mNotAvailableCards, mCurrentCardList;
    int mCurrentIndex = 0;
    int mSelectTeamIndex = 0;
    int mUpgradeCount = 0;
    int mCurrentGold = 0;
    float mUpgradeTime = 0;
    bool mIsUpgrade = false;
    float mTryTime = 0;
    bool mIsTryUpgrade = false;
    uint64_t mPressFrame = 0;           // the frame of the accepted press: no step in it
    int mHoldStartLevel = 0, mHoldStartPieces = 0;
    bool mCommitting = false;
    bool mCloseAfterCommit = false;
    std::vector<engine::Coroutine> mCountUps;
    engine::Coroutine mCommit;
};
