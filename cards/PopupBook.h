// The card book: every animal and skill card by class, the cards the player does not hold greyed,
// a selected animal shown as a live figure with its name, description, grade and main stats, and
// the collection reward: once the new cards gained reach CardGainCondition the claim sends
// "NewGetCardReward" and the backend grants the gems. Figures are kept hidden in a pool by card
// id and reused. A newer selection or the close stops a figure's load still running; a load that
// finishes for a card no longer selected goes to the pool under its own card id.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ProgressBar.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"
#include "widgets/ShinyEffect.h"
#include "widgets/TabGroup.h"

class PopupBook;

class PopupBookScrollView : public ReuseScroller<CardData> {
public:
    // Tab 0 every animal, 1 to 3 the tankers, attackers or helpers, 4 the card skills; highest
    // grade first, ties in table order; another index no cards. A held card is the player's record.
    void Sort(int index);
};

class PopupBookListCell : public ReuseCell, public IReuseCell<CardData> {
public:
    void Awake() override;
    void UpdateContent(const CardData& card) override;
    // The cell's button: selects its card in the book.
    void OnClick();
    const CardData& Data() const { return mData; }

    engine::Ref<CardSlot> mCardSlot;
    std::vector<engine::Ref<GrayScaleEffect>> mGrayScales;

private:
    CardData mData;
};

class PopupBook : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr float PREVIEW_SCALE = 300;

    struct TankerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> Hp;
    };
    struct AttackerStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, AttackDamage, AttackTarget, AttackDelay;
    };
    struct HelperStatInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> AttackRange, HealDamage, HealTarget, HealDelay;
    };

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void OnValueChangedTab(int index);
    void OnClickCard(PopupBookListCell& cell);
    void OnClickCardAt(int dataIndex);
    void OnClickGetReward();
    void OnClickHelp();
    void Close() override;
    void OnBackButton() override { Close(); }
    // The reward block and the claim button's look.
    void RefreshDatas();

    engine::GameObject* CurrentSoul() const { return mObj_CurrentSoul.Get(); }
    const CardData* CurrentCard() const { return mCurrentCardData ? &*mCurrentCardData : nullptr; }
    // Hidden figures kept for reuse, by card id.
    std::size_t PooledCount(int cardId) const;
    bool IsLoading() const { return !mLoad.IsDone(); }

    engine::Ref<PopupBookScrollView> mScrollView;
    engine::Ref<engine::Text> mText_SelectSoulName, mText_SelectSoulInfo, mText_SelectSoulGrade;
    engine::Ref<engine::GameObject> mObj_Empty;
    engine::Ref<engine::GameObject> mSpineParent;
    engine::Ref<TabGroup> mTabGroup;
    TankerStatInfo mTanker;
    AttackerStatInfo mAttacker;
    HelperStatInfo mHelper;
    engine::Ref<engine::GameObject> mObj_SmokeEffect;
    engine::Ref<engine::Text> mText_RewardCount;
    engine::Ref<ProgressBar> mProgress_Rewards;
    engine::Ref<engine::Text> mText_Rewards;
    engine::Ref<ShinyEffect> mShiny_Progress;
    engine::Ref<engine::GameObject> mObj_OnGetButton, mObj_OffGetButton;

private:
    void SelectionArea(bool on);
    void HideStats();
    void ShowStats(const AnimalProto& animal, int level);
    // Hides the shown figure and keeps it under the current card's id.
    void PoolCurrentSoul();
    void Pool(int cardId, engine::GameObject* figure);
    static engine::Routine CoLoadSouls(engine::Ref<PopupBook> self, CardData card);
    static engine::Routine CoFadeIn(engine::Ref<engine::GameObject> figure);
    static engine::Routine CoGetReward(engine::Ref<PopupBook> self);

    engine::Ref<engine::GameObject> mObj_CurrentSoul;
    std::optional<CardData> mCurrentCardData;
    Result mResult;
    std::map<int, std::deque<engine::Ref<engine::GameObject>>> mDic_ProtoIDAnimal;
    engine::Coroutine mLoad;
    engine::Coroutine mFade;
    engine::Coroutine mClaim;
};
