// The card page's merge tab (tab 1): the player picks a grade, two owned cards of it from the
// list and how many merges to run at once (1 to MAX_MERGE_COUNT); a merge takes the grade's
// pieces from each card per merge and gold, and the backend ("DoSynthesis") decides the cards
// obtained, shown in PopupSynthesisResult. The answer goes into the model once that closes.
//
// Any change of the pair sets the count back to 1 and its price, so a count never outgrows the
// pieces of a newly chosen card; after a merge, failed or not, the two slots go back to where
// they stood before the merge animation.
#pragma once
#include <vector>

#include "backend/CardData.h"
#include "cards/MainCardSettingDialog.h"
#include "cards/PopupCardSettingScrollView.h"
#include "cards/slot/CardSlot.h"
#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "widgets/ButtonSort.h"

class CardSettingSynthesisDialog : public CardSettingDialogBase {
public:
    static constexpr int MAX_MERGE_COUNT = 9;
    static constexpr const char* OBJECT_NAME = "Tab_Synthesis";
    // The bottom bar: the grade button, the price and Merge.
    static constexpr const char* BAR_NAME = "Bar";

    void Awake() override;
    void Open() override;
    void Close() override;

    // The grade button moved on: a new list, empty slots, count 1.
    void OnClickSort();
    void OnClickListCard(const CardData& card);
    void OnClickSetCard(int index);
    void OnClickMin();
    void OnClickMinus();
    void OnClickPlus();
    void OnClickMax();
    void OnClickSynthesis();

    GradeType Grade() const;
    int CurrentMergeCount() const { return mCurrentMergeCount; }
    int CurrentPrice() const { return mCurrentPrice; }
    bool IsMerging() const { return !mMerge.IsDone(); }
    // Pieces one card gives up at the current count; 0 for a grade that does not merge.
    int GetNeedCount(GradeType grade) const;

    engine::Ref<CardSlot> mFirstSlot, mSecondSlot;
    engine::Ref<engine::GameObject> mFirstSlotEffect, mSecondSlotEffect;
    std::vector<engine::Ref<engine::Animator>> mSetupComplete;
    engine::Ref<engine::Text> mText_FirstNeedCount, mText_SecondNeedCount;
    engine::Ref<PopupCardSettingScrollView> mScrollView;
    engine::Ref<engine::Text> mText_Collection;
    engine::Ref<ButtonSort> mButtonSort;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Animator> mAnim_DoSynthesis;
    engine::Ref<engine::Text> mText_SweepCount;
    engine::Vector2 mFirstPos, mSecondPos;
    engine::Ref<engine::RectTransform> mFirstCardRect, mSecondCardRect;
    std::vector<CardData> mLastSelectedDatas;

private:
    bool IsChosen(int id) const;
    void Unchoose(int id);
    bool Filled(const engine::Ref<CardSlot>& slot) const;
    void EmptySlot(engine::Ref<CardSlot>& slot, engine::Ref<engine::GameObject>& effect, engine::Ref<engine::Text>& need);
    void ShowIn(engine::Ref<CardSlot>& slot, const CardData& card);
    void ResetSetupComplete();
    void SetCount(int count);
    void RefreshNeedTexts();
    // The gold of one merge of the grade; false when the table has none.
    bool UnitPrice(int& price) const;
    void RestorePositions();
    static engine::Routine CoWaitSynthesis(engine::Ref<CardSettingSynthesisDialog> self);

    int mCurrentPrice = 0;
    int mCurrentMergeCount = 1;
    engine::Coroutine mMerge;
};
