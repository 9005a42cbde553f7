/*
 * Draws one side of the window's current milestone. The panel calls SetupNormal or SetupVIP on
 * each page redraw; both keep a copy of the row for later claims and pass the side, lock and taken
 * state to Show. IsLock then reports the lock from the greying, so it reflects the last drawing
 * and not the model.
 */
#include "modes/InfiniteWaveRewardSlot.h"

#include "framework/ControlLookup.h"

using namespace InfiniteWaveRewardIcon;

void InfiniteWaveRewardSlot::Awake() {
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Value = FindControl<engine::Text>(root, "Text_Value");
    mObj_isBuyCheck = FindControlRef(root, "Obj_isBuyCheck");
    mObj_Lock = FindControlRef(root, "Obj_Lock");
    // The template's greying effects: the slot's own first, then its pieces'.
    for (auto* gray : root.GetComponentsInChildren<GrayScaleEffect>(true)) mDisable.emplace_back(gray);
    // Kept so that Show can resize the icon; without an icon the reference stays empty and
    // resizing is skipped.
    if (auto* icon = mImage_Icon.Get())
        mRect_Icon = engine::Ref<engine::RectTransform>(icon->gameObject().GetComponent<engine::RectTransform>());
}

void InfiniteWaveRewardSlot::SetupNormal(const InfiniteWaveProtoData& row) {
    mProtoData = row;
    Show(NormalSide(row), !Reached(row), IsNormalTaken(row.ID));
}

void InfiniteWaveRewardSlot::SetupVIP(const InfiniteWaveProtoData& row) {
    mProtoData = row;
    // The pass side has two locks: a reached milestone stays grey until the pass is owned, and an
    // owned pass doesn't open an unreached one.
    Show(PassSide(row), !Reached(row) || !HasPass(), IsPassTaken(row.ID));
}

void InfiniteWaveRewardSlot::Show(const Side& side, bool locked, bool taken) {
    for (auto& each : mDisable)
        if (auto* gray = each.Get()) gray->SetEffectFactor(locked ? LOCKED_FACTOR : 0);
    if (auto* lock = mObj_Lock.Get()) lock->SetActive(locked);
    if (auto* check = mObj_isBuyCheck.Get()) check->SetActive(taken);
    if (auto* value = mText_Value.Get()) {
        value->text = std::to_string(side.value);
        value->gameObject().SetActive(side.type != RewardItemType::Chest);
    }
    const float size = ShowIcon(this, mImage_Icon.Get(), side, mIconLoad);
    // A size of 0 means the icon was left alone, so its old size stays too.
    if (auto* rect = mRect_Icon.Get(); rect && size > 0) rect->sizeDelta = {size, size};
}

bool InfiniteWaveRewardSlot::IsLock() const {
    const GrayScaleEffect* first = mDisable.empty() ? nullptr : mDisable.front().Get();
    // A locked slot is drawn at 0.9 and an open one at 0, so 0.5 separates them; with no effect to
    // read, the slot counts as unlocked.
    return first && first->EffectFactor() >= 0.5f;
}
