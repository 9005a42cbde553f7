// The store's accrued-payment tab: one row per tier of the accrued-payment table, each with its
// spending threshold, its rewards (gems, gold, hearts, chests, a card) and a claim button that
// works once the money spent reaches the threshold. The total is read from the backend each time
// the tab opens; a claim's chests are opened one by one in the chest reveal.
#pragma once
#include <memory>
#include <vector>

#include "cards/slot/CardSlot.h"
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "lobby/slot/PotParticleSlot.h"
#include "store/StoreDialogBase.h"
#include "widgets/ProgressBar.h"
#include "widgets/ReuseCell.h"
#include "store/RewardPositions.h"
#include "widgets/ReuseScroller.h"
#include "widgets/ShinyEffect.h"

class AccrueListCell : public ReuseCell, public IReuseCell<AccrueProto> {
public:
    static constexpr int SLOT_COUNT = 5;

    void Awake() override;
    void UpdateContent(const AccrueProto& row) override;
    // Bound to the claim button: hands the cell to its tab.
    void OnClickGetItem();

    const AccrueProto& ProtoData() const { return mProtoData; }
    // The tier's claimed flag; a tier without an entry is not claimed.
    bool AlreadyGet() const;
    bool IsCanGet() const;

    RewardPositions mPositions;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Image> mImage_Get;
    engine::Ref<ProgressBar> mProgress;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<ShinyEffect> mShiny;
    std::string mDisableButton = "accrue_disabled";
    std::string mEnableButton = "accrue_enabled";

private:
    void AddCurrency(const std::string& icon, int count);

    AccrueProto mProtoData;
    std::vector<engine::Coroutine> mLoads;
};

class AccrueScrollView : public ReuseScroller<AccrueProto> {};

class StoreAccrueDialog : public StoreDialogBase {
public:
    void Awake() override;
    // Reads the money spent from the backend, then lists every tier.
    void OpenWithNormalized(float normalized) override;
    void OnClickGetItem(AccrueListCell* cell);

    bool IsBusy() const { return !mTask.IsDone() || !mRead.IsDone(); }

    engine::Ref<AccrueScrollView> mScrollView;

private:
    void FillList();
    static engine::Routine CoGetUserData(engine::Ref<StoreAccrueDialog> self);
    static engine::Routine CoWaitGetItem(engine::Ref<StoreAccrueDialog> self, int accrueId);

    engine::Coroutine mRead;
    engine::Coroutine mTask;
};

// The spending total in the user-data text "AccruePay": 0, logged, when it is not a number.
float ReadAccruePay(const std::string& text);
