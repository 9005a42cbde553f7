/*
 * Keeps its own copy of the chest row and shows the row's localized name at once, while the
 * picture arrives later from a bundle load.
 */
#include "lobby/slot/SuccessiveFailRewardSlot.h"

#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

void SuccessiveFailRewardSlot::Awake() {
    mImage_Chest = FindControl<engine::Image>(gameObject(), "Image_Chest");
    mText_Name = FindControl<engine::Text>(gameObject(), "Text_Name");
}

void SuccessiveFailRewardSlot::Setup(const ChestProto& proto) {
    mProtoData = proto;
    // A picture still loading for the previous chest would otherwise land on top of the new one.
    if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);
    if (auto* image = mImage_Chest.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, image, proto.BundleName, proto.ResourceName);
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(proto.Name);
}
