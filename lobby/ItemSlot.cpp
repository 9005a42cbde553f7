/*
 * Setup copies the item row, starts its icon load and clears the selection; the count is then read
 * from the player model, and the status word follows from count and selection together. Whatever
 * changes either of the two has to end in SetupText, or the word shown goes stale.
 */
#include "lobby/ItemSlot.h"

#include <string>

#include "backend/UserManager.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupBuyItem.h"

void ItemSlot::Awake() {
    auto& root = gameObject();
    mImage = FindControl<engine::Image>(root, "Image");
    mText_Count = FindControl<engine::Text>(root, "Text_Count");
    mText_Status = FindControl<engine::Text>(root, "Text_Status");
    mObj_Select = FindControlRef(root, "Obj_Select");
}

void ItemSlot::Setup(const ItemProto& proto) {
    mProtoData = proto;
    if (auto* image = mImage.Get()) {
        if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);   // the icon of the row before is not shown
        mIconLoad = ExtensionComponents::LoadImageAsync(this, image, proto.BundleName, proto.IconName);
    }
    mIsUse = false;
    if (auto* frame = mObj_Select.Get()) frame->SetActive(false);
    ReadCount();
}

// The count is 0 without a model, a row or an entry for the item, so Setup has to store the row
// first.
void ItemSlot::ReadCount() {
    mItemCount = 0;
    if (const UserManager* model = UserManager::Instance.Get(); model && mProtoData) {
        auto it = model->StageItems.find(mProtoData->ID);
        if (it != model->StageItems.end()) mItemCount = it->second;
    }
    if (auto* text = mText_Count.Get()) text->text = std::to_string(mItemCount);
    SetupText();
}

void ItemSlot::SetupText() {
    // An empty stock wins over the selection: a selected slot with count 0 still reads as buy.
    int word = mItemCount <= 0 ? StringConstants::BUY : mIsUse ? StringConstants::EQUIP_COMPLETE : StringConstants::USE;
    if (auto* text = mText_Status.Get()) text->text = StringTable::GetString(word);
}

void ItemSlot::OnClickItem() {
    mIsUse = !mIsUse;
    if (auto* frame = mObj_Select.Get()) frame->SetActive(mIsUse);
    SetupText();
}

engine::Routine ItemSlot::CoWaitBuy() {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupBuyItem() : nullptr;
    // Without a popup or a row nothing is awaited, and the count is simply read again.
    if (popup && mProtoData) co_await popup->OpenPopup(*mProtoData);
    ReadCount();
}
