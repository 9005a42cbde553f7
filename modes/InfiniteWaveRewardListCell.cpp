/*
 * Shows one milestone as a list row with two sides built alike. Awake collects each side's
 * controls into an ItemInfo, and UpdateContent keeps the row and draws both sides through the same
 * Show. The lock isn't stored separately: IsLock reads it back from the greying.
 */
#include "modes/InfiniteWaveRewardListCell.h"

#include <string>

#include "framework/ControlLookup.h"
#include "modes/InfiniteWaveRewardIcon.h"

using namespace InfiniteWaveRewardIcon;

namespace {

void Find(engine::GameObject& root, const char* side, InfiniteWaveRewardListCell::ItemInfo& info) {
    // Both sides use the same control names, so the lookup starts from the side's own object. If
    // that is missing, the info stays empty and Show skips its parts.
    engine::Transform* object = root.transform().Find(side);
    if (!object) return;
    auto& sideRoot = object->gameObject();
    info.Image_Icon = FindControl<engine::Image>(sideRoot, "Image_Icon");
    info.Text_Value = FindControl<engine::Text>(sideRoot, "Text_Value");
    for (auto* gray : sideRoot.GetComponentsInChildren<GrayScaleEffect>(true)) info.mDisable.emplace_back(gray);
    info.Obj_isBuyCheck = FindControlRef(sideRoot, "Obj_isBuyCheck");
}

void Show(engine::Component* owner, InfiniteWaveRewardListCell::ItemInfo& info, const Side& side, bool locked,
          bool taken) {
    for (auto& each : info.mDisable)
        if (auto* gray = each.Get()) gray->SetEffectFactor(locked ? LOCKED_FACTOR : 0);
    if (auto* value = info.Text_Value.Get()) {
        value->text = std::to_string(side.value);
        // A chest shows no number; every other kind turns it back on, as the cell is reused.
        value->gameObject().SetActive(side.type != RewardItemType::Chest);
    }
    if (auto* check = info.Obj_isBuyCheck.Get()) check->SetActive(taken);
    ShowIcon(owner, info.Image_Icon.Get(), side, info.load);   // the cell keeps its icon sizes
}

}  // namespace

void InfiniteWaveRewardListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mText_ConditionWave = FindControl<engine::Text>(root, "Text_ConditionWave");
    Find(root, "NormalInfo", mNormalInfo);
    Find(root, "PayInfo", mPayInfo);
}

void InfiniteWaveRewardListCell::UpdateContent(const InfiniteWaveProtoData& row) {
    // The cell keeps a copy, and ProtoData points into it, so the pointer shows the new row after
    // the next update.
    mProtoData = row;
    if (auto* wave = mText_ConditionWave.Get()) wave->text = std::to_string(row.ConditionWave);
    const bool reached = Reached(row);
    Show(this, mNormalInfo, NormalSide(row), !reached, IsNormalTaken(row.ID));
    // For a reached milestone without the pass, the normal side is clear and the pass side grey.
    Show(this, mPayInfo, PassSide(row), !reached || !HasPass(), IsPassTaken(row.ID));
}

bool InfiniteWaveRewardListCell::IsLock(const ItemInfo& info) {
    const GrayScaleEffect* first = info.mDisable.empty() ? nullptr : info.mDisable.front().Get();
    // Show sets 0.9 or 0, so 0.5 tells them apart. A side without effects, or not drawn yet,
    // depends on the first effect alone or counts as unlocked.
    return first && first->EffectFactor() >= 0.5f;
}
