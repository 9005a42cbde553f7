/*
 * Looks up a store row, shows it with a countdown, and on a purchase runs the package flow once
 * for the popup whose product was bought. The derived popups choose the row and fill in their
 * texts. The shared base opens the window, keeps a copy of the row, filters the purchase event and
 * completes the result when the window closes. The countdown is worked out again on each Update,
 * from the player model's hidden-store entry for keyed and fail offers and from the row's end time
 * for the lobby package. After the flow, EndPurchase marks the entry as bought before the popup
 * closes.
 */
#include "store/PopupHiddenOffers.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "store/StoreCountdown.h"

namespace {

// Linear search by product name, as the rows are keyed by id. The pointer leads into the store
// table, and null tells OpenWith that there is nothing to sell.
const StoreProto* RowNamed(const std::string& productName) {
    for (const auto& [id, row] : DataManager::Stores())
        if (row.ProductName == productName) return &row;
    return nullptr;
}

// The hidden-store entry's time left, or none without the entry.
std::optional<engine::TimeSpan> LeftOf(const std::string& key) {
    // No player model is treated like a missing entry, so callers have a single empty case to
    // handle. The difference below turns negative once the offer's time has passed; callers test
    // for zero or less before formatting it.
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return std::nullopt;
    auto it = model->HiddenStoreData.find(key);
    if (it == model->HiddenStoreData.end()) return std::nullopt;
    return it->second.RemainTime() - engine::DateTime::Now();
}

// Sets the flag in the local player model only. A missing model or entry is ignored, so no entry
// is created for an offer the model does not hold.
void MarkBought(const std::string& key) {
    UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    auto it = model->HiddenStoreData.find(key);
    if (it != model->HiddenStoreData.end()) it->second.IsBuy = true;
}

// Switches the label's parent object, so whatever else sits under that parent disappears along
// with the text. A label without a parent is left as it is.
void SetParentShown(engine::Text* text, bool shown) {
    if (text && text->transform().Parent()) text->transform().Parent()->gameObject().SetActive(shown);
}

}  // namespace

// ---- shared ----

void HiddenOfferPopup::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mSlot = FindControl<HiddenStorePackageSlot>(root, "Slot");
    mText_RemainTime = FindControl<engine::Text>(root, "Text_RemainTime");
    mButton_Buy = FindControl<engine::Button>(root, "PurchaseButton");
    // Every popup derived from this base registers for the same event, so one purchase can reach
    // several of them; PurchasePackage sorts out which one acts.
    EventManager::Register<&HiddenOfferPopup::PurchasePackage>(this, GAME_EVENT::PURCHASE_HIDDEN_STORE);
}

// Keeps its own copy of the result, because Close moves mResult away. With no row the caller
// therefore still receives a result, already completed, and an await on it does not hang.
HiddenOfferPopup::Result HiddenOfferPopup::OpenWith(const StoreProto* row, const std::string& what) {
    RenewWindowResult(mResult);
    Result result = mResult;
    if (!row) {
        engine::Log::Error(gameObject().Name() + ": the store table has no row for " + what +
                           "; the offer is not shown");
        // Drops the row of an earlier opening, so that ProtoData and the purchase handler cannot
        // act on an offer that is no longer shown.
        mProtoData.reset();
        Close();
        return result;
    }
    Open();
    // The row is copied, so the popup does not depend on the caller's pointer after this call.
    mProtoData = *row;
    if (auto* slot = mSlot.Get()) slot->Setup(*row);
    return result;
}

void HiddenOfferPopup::Close() {
    WindowBase::Close();
    // Moving the result out leaves mResult null, so a second Close finds nothing and Done is
    // called once per opening.
    if (auto result = std::move(mResult)) result->Done();
}

// ClaimPackagePurchase stands last in the condition on purpose: the short circuit means a hidden
// popup, or one showing another product, never claims a purchase that belongs elsewhere.
void HiddenOfferPopup::PurchasePackage(std::shared_ptr<Event_CommonEventArg> record) {
    auto product = PurchasedProductOf(record);
    if (!product || !mProtoData || !IsCanvasActive() || product->definition.id != mProtoData->ProductName ||
        !ClaimPackagePurchase(product))
        return;
    mTask = StartCoroutine(CoWaitPurchasePackages(engine::Ref<HiddenOfferPopup>(this), product->definition.id));
}

engine::Routine HiddenOfferPopup::CoWaitPurchasePackages(engine::Ref<HiddenOfferPopup> self, std::string product) {
    // Everything the flow needs is gathered before the first wait, including the key and the skin
    // id (0 without a row), so the flow's input stays fixed even if the popup changes meanwhile.
    PackageFlowArgs args{self->mKind, product, self->mProtoData ? self->mProtoData->SkinID : 0, self->FlowKey(),
                         self->mButton_Buy};
    engine::Routine flow = CoRunPackageFlow(std::move(args));
    co_await flow;
    // The popup may have been destroyed during the wait. The steps after this check keep an order:
    // the offer is marked first, since Close completes the result and may let the opener continue.
    if (!self) co_return;
    self->EndPurchase();
    if (auto* button = self->mButton_Buy.Get()) button->interactable = true;
    self->Close();
}

// ---- keyed offers ----

void PopupHiddenPackage::Awake() {
    HiddenOfferPopup::Awake();
    auto& root = gameObject();
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mText_Info = FindControl<engine::Text>(root, "Text_Info");
    mText_Value = FindControl<engine::Text>(root, "Text_Value");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mObj_TopInfo = FindControlRef(root, "Obj_TopInfo");
}

PopupHiddenPackage::Result PopupHiddenPackage::OpenPopup(const std::string& keyName) {
    if (auto* button = mButton_Buy.Get()) button->interactable = true;
    mKeyName = keyName;
    // The row is looked up under the name as passed in; mKeyName may be changed further down to
    // the key used in the player model.
    const StoreProto* row = RowNamed(keyName);
    Result result = OpenWith(row, "the offer \"" + keyName + "\"");
    if (!row) return result;

    auto* remain = mText_RemainTime.Get();
    // The triple-speed branch hides these objects, and the popup can be opened again for another
    // offer, so each opening first shows them.
    if (remain) remain->gameObject().SetActive(true);
    SetParentShown(mText_Value.Get(), true);
    if (auto* top = mObj_TopInfo.Get()) top->SetActive(true);
    std::string icon = row->IconName;

    auto* title = mText_Title.Get();
    auto* info = mText_Info.Get();
    const std::string name = StringTable::GetString(row->Name);
    // "Stage 4 Clear Package", "Reverse 4 Clear Package": the chapter is the second word.
    const bool chapter = keyName.ends_with(" Clear Package") &&
                         (keyName.starts_with("Stage ") || keyName.starts_with("Reverse "));
    if (chapter) {
        const std::string number = keyName.substr(keyName.find(' ') + 1, 1);
        const int desc = keyName.starts_with("Stage") ? StringConstants::STAGE_PACKAGE_DESC : StringConstants::REVERSE_PACKAGE_DESC;
        if (title) title->text = StringTable::GetStringFormatKey(row->Name, number);
        if (info) info->text = StringTable::GetStringFormatKey(desc, number);
    } else if (keyName.starts_with("Super Value Package ")) {
        if (title) title->text = name;
        if (info) info->text = StringTable::GetString(StringConstants::SUPER_VALUE_PACKAGE_DESC);
    } else if (keyName == "Beginner Package") {
        if (title) title->text = name;
        if (info) info->text = StringTable::GetString(StringConstants::BEGINNER_PACKAGE_DESC);
        // The hidden-store entry has a different spelling from the product name. From here on the
        // countdown, the flow key and the bought mark all use this one.
        mKeyName = "BeginnerPackage";
    } else if (keyName == GameDef::StringDef::HIDDEN_TRIPLE_SPEED) {
        if (title) title->text = name;
        if (info) info->text = StringTable::GetString(StringConstants::TIRPLE_PACKAGE_IMMEDIATELY_BUY_DESC);
        if (remain) remain->gameObject().SetActive(false);
        SetParentShown(mText_Value.Get(), false);
        if (auto* top = mObj_TopInfo.Get()) top->SetActive(false);
        icon = "ICON_PACKAGE_04";
        // An empty key means there is no hidden-store entry behind the offer: Update leaves the
        // countdown alone, EndPurchase marks nothing and the flow gets an empty key.
        mKeyName.clear();
    }
    if (auto* image = mImage_Icon.Get()) mIconLoad = ExtensionComponents::LoadImageAsync(this, image, row->BundleName, icon);
    if (auto* value = mText_Value.Get())
        value->text = StringTable::GetStringFormatKey(StringConstants::STORE_VALUE, row->SalePercent);
    // Fills the countdown at once, so the text of the previous offer is not seen until the next
    // frame.
    Update();
    return result;
}

void PopupHiddenPackage::Update() {
    auto* text = mText_RemainTime.Get();
    if (!text || mKeyName.empty()) return;
    auto left = LeftOf(mKeyName);
    // Without an entry the text stays unchanged, unlike in the fail offer, which shows "00:00".
    if (!left) return;
    text->text = left->TotalSeconds() <= 0
                     ? "00:00"
                     : StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME_FORMAT,
                                                       ExtensionComponents::FormatTimeSpan(*left));
}

void PopupHiddenPackage::EndPurchase() {
    if (!mKeyName.empty()) MarkBought(mKeyName);
}

// ---- fail offer ----

void PopupHiddenFailStore::Awake() {
    HiddenOfferPopup::Awake();
    mText_Title = FindControl<engine::Text>(gameObject(), "Text_Title");
}

PopupHiddenFailStore::Result PopupHiddenFailStore::OpenPopup(bool isStage) {
    mIsStage = isStage;
    const char* product = isStage ? "Stage Fail Package" : "Reverse Fail Package";
    const StoreProto* row = RowNamed(product);
    Result result = OpenWith(row, std::string("the fail offer \"") + product + "\"");
    if (row)
        if (auto* title = mText_Title.Get()) title->text = StringTable::GetString(row->Name);
    Update();
    return result;
}

void PopupHiddenFailStore::Update() {
    auto* text = mText_RemainTime.Get();
    if (!text || !mProtoData) return;
    // Without the entry the offer has no time left.
    auto left = LeftOf(mIsStage ? GameDef::StringDef::HIDDEN_STORE_STAGE_FAIL : GameDef::StringDef::HIDDEN_STORE_REVERSE_FAIL);
    text->text = !left || left->TotalSeconds() <= 0 ? "00:00" : ExtensionComponents::FormatTimeSpan(*left);
}

void PopupHiddenFailStore::EndPurchase() {
    MarkBought(mIsStage ? GameDef::StringDef::HIDDEN_STORE_STAGE_FAIL : GameDef::StringDef::HIDDEN_STORE_REVERSE_FAIL);
}

// ---- lobby package ----

PopupLobbyPackage::Result PopupLobbyPackage::OpenPopup() {
    const engine::DateTime now = engine::DateTime::Now();
    const StoreProto* found = nullptr;
    // Takes the first lobby row in table order that has no end or whose end is not yet past; a row
    // ending exactly now still counts.
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.SellType != SellType::LobbyPackage) continue;
        auto end = row.EndTime();
        if (!end || !(LocalDateTime(*end) < now)) {
            found = &row;
            break;
        }
    }
    Result result = OpenWith(found, "the lobby package");
    Update();
    return result;
}

void PopupLobbyPackage::Update() {
    auto* text = mText_RemainTime.Get();
    if (!text || !mProtoData) return;
    auto end = mProtoData->EndTime();
    // A row without an end of sale has no countdown, so the text is emptied.
    if (!end) {
        text->text = "";
        return;
    }
    auto content = CountdownContent(LocalDateTime(*end), engine::DateTime::Now());
    text->text = content ? StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME_FORMAT, *content) : "00:00";
}
