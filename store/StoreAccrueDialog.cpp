/*
 * Lists the accrued-payment tiers and claims their rewards. Opening the tab hides the list, reads
 * the money spent into UserManager and only then fills the rows, which compare that total with
 * their thresholds. A click goes from the cell to the tab, which checks the cell's state, sends
 * the claim, opens the chests it returned one after another and fills the list again. The read and
 * the claim each have a coroutine handle, and no claim starts while either is running.
 */
#include "store/StoreAccrueDialog.h"

#include <charconv>
#include <string>

#include "backend/NetworkManager.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"
#include "store/StoreToast.h"

float ReadAccruePay(const std::string& text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12.5" gives 12.5, while "12.5abc" stops at the "a" and
    // counts as an error. Leading spaces are not skipped by from_chars, so they fail too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("The money spent \"" + text + "\" is not a number; 0 is shown");
        return 0;
    }
    return value;
}

// ---- row ----

void AccrueListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mPositions.Find(root, SLOT_COUNT);
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mImage_Get = FindControl<engine::Image>(root, "Image_Get");
    mProgress = FindControl<ProgressBar>(root, "Progress");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mShiny = FindControl<ShinyEffect>(root, "Shiny");
}

// Looks up the current row's ID, so mProtoData must be set first. Without a user model the tier
// counts as not claimed.
bool AccrueListCell::AlreadyGet() const {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return false;
    auto it = model->AccrueDatas.find(mProtoData.ID);
    return it != model->AccrueDatas.end() && it->second;
}

// The button's sprite is the stored state: UpdateContent sets it, and this compares it with the
// enabled name. The two sprite names must therefore differ, and changing the sprite elsewhere
// would change what can be claimed.
bool AccrueListCell::IsCanGet() const {
    auto* button = mImage_Get.Get();
    return button && button->sprite == mEnableButton;
}

void AccrueListCell::AddCurrency(const std::string& icon, int count) {
    auto* other = mPositions.NextIcon("Accrued tier " + std::to_string(mProtoData.ID));
    if (!other) return;
    if (auto* image = other->Image_Icon.Get()) image->sprite = icon;
    if (auto* text = other->Text_Count.Get()) text->text = engine::Format("X {0}", {count});
}

// Cells are reused for different rows, so each visual state is set both ways here rather than only
// switched on. For a threshold of 20, a total of 5 fills the bar to 0.25 and leaves the button
// disabled; a total of 20 enables it unless the tier is claimed.
void AccrueListCell::UpdateContent(const AccrueProto& row) {
    mProtoData = row;
    const UserManager* model = UserManager::Instance.Get();
    const float paid = model ? model->AccruePay : 0;
    const bool claimed = AlreadyGet();
    const bool claimable = paid >= row.Condition && !claimed;
    if (auto* button = mImage_Get.Get()) button->sprite = claimable ? mEnableButton : mDisableButton;
    if (auto* shine = mShiny.Get()) claimable ? shine->Play() : shine->Stop();
    // The bar's parent is switched, not the bar alone, so everything grouped with it disappears
    // once the tier is claimed.
    if (auto* bar = mProgress.Get())
        if (auto* area = bar->transform().Parent()) area->gameObject().SetActive(!claimed);

    // Frees the positions the previous row used and puts their chest effects back to Bronze before
    // new rewards are placed.
    mPositions.Reset();

    if (auto* name = mText_Name.Get()) name->text = StringTable::GetStringFormatKey(StringConstants::ACCRUE_PAY, row.Condition);
    if (auto* text = mText_Progress.Get()) text->text = engine::Format("${0} / ${1}", {paid, row.Condition});
    // A tier with no threshold is reached at once: its bar is full.
    if (auto* bar = mProgress.Get()) bar->SetFillAmount(row.Condition > 0 ? paid / row.Condition : 1.0f);

    const ResourceManager* art = ResourceManager::Instance.Get();
    // Rewards take positions in a fixed order: gems, gold, hearts, chest, card. That is at most
    // five, which matches SLOT_COUNT; a reward with no amount leaves no gap, so a tier with only
    // gems and a card uses positions 0 and 1.
    if (row.GemCount > 0) AddCurrency(art ? art->CurrencyStoreGem : std::string(), row.GemCount);
    if (row.GoldCount > 0) AddCurrency(art ? art->CurrencyStoreGold : std::string(), row.GoldCount);
    if (row.HeartCount > 0) AddCurrency(art ? art->CurrencyStoreHeart : std::string(), row.HeartCount);
    mLoads.clear();
    if (row.ChestID > 0) {
        const ChestProto* chest = DataManager::Chests().Find(row.ChestID);
        if (!chest) engine::Log::Error("Accrued tier " + std::to_string(row.ID) + " names chest " + std::to_string(row.ChestID) +
                                       ", which the chest table lacks");
        // A chest missing from the table still takes a position and shows its count, but gets no
        // new image or effect.
        if (auto* other = mPositions.NextIcon("Accrued tier " + std::to_string(row.ID))) {
            if (chest) {
                for (auto* effect : {other->GlowSlot.Get(), other->ParticleSlot.Get()})
                    if (effect) effect->Setup(chest->ChestType);
                if (auto* image = other->Image_Icon.Get())
                    mLoads.push_back(ExtensionComponents::LoadImageAsync(this, image, chest->BundleName, chest->ResourceName));
            }
            if (auto* text = other->Text_Count.Get()) text->text = engine::Format("X {0}", {row.ChestCount});
        }
    }
    if (row.CardID > 0) mPositions.NextCard(row.CardID, row.CardCount, "Accrued tier " + std::to_string(row.ID));
}

void AccrueListCell::OnClickGetItem() {
    if (auto* tab = GetComponentInParent<StoreAccrueDialog>()) tab->OnClickGetItem(this);
}

// ---- tab ----

void StoreAccrueDialog::Awake() {
    StoreDialogBase::Awake();
    mScrollView = FindControl<AccrueScrollView>(gameObject(), "ScrollView");
}

// An earlier read is stopped before a new one starts, so reopening the tab quickly leaves one read
// to fill the list.
void StoreAccrueDialog::OpenWithNormalized(float normalized) {
    StoreDialogBase::OpenWithNormalized(normalized);
    if (auto* list = mScrollView.Get()) list->gameObject().SetActive(false);
    StopCoroutine(mRead);
    mRead = StartCoroutine(CoGetUserData(engine::Ref<StoreAccrueDialog>(this)));
}

// Also run after a claim, so that the cells compare the totals and claimed flags afresh.
void StoreAccrueDialog::FillList() {
    std::vector<AccrueProto> rows;
    for (const auto& [id, row] : DataManager::Accrues()) rows.push_back(row);
    if (auto* list = mScrollView.Get()) {
        list->gameObject().SetActive(true);
        list->SetCellData(std::move(rows));
    }
}

engine::Routine StoreAccrueDialog::CoGetUserData(engine::Ref<StoreAccrueDialog> self) {
    NetworkManager* network = NetworkManager::Instance.Get();
    UserManager* model = UserManager::Instance.Get();
    if (!network || !model) co_return;
    engine::Json body = {{"PlayFabId", model->ID},
                         {"InfoRequestParameters", {{"GetUserData", true}, {"UserDataKeys", {"AccruePay"}}}}};
    auto request = network->SendRequest(ServerRequestType::Combine, body, false);
    // The tab may be gone once the answer arrives, so self is tested before use.
    co_await request;
    // Without an answer the list stays hidden until the tab opens again.
    if (!self || !request->IsSucceeded || !request->Result) co_return;
    const engine::Json& payload = request->Result->value("InfoResultPayload", engine::Json::object());
    const engine::Json data = payload.value("UserData", engine::Json::object());
    // A player without the entry has spent 0, and nothing is logged. An entry whose value is not
    // text goes through ReadAccruePay as empty text, which also gives 0 but logs it.
    float paid = 0;
    if (data.contains("AccruePay") && data["AccruePay"].is_object()) {
        const engine::Json& entry = data["AccruePay"];
        paid = entry.contains("Value") && entry["Value"].is_string() ? ReadAccruePay(entry["Value"].get<std::string>())
                                                                     : ReadAccruePay("");
    }
    // Fetched again because the pointer taken before the wait may no longer hold. The total must
    // be stored before FillList, since the cells read it from the model.
    if (auto* m = UserManager::Instance.Get()) m->AccruePay = paid;
    engine::Trace::Line("store", engine::Format("spent {0}", {paid}));
    self->FillList();
}

void StoreAccrueDialog::OnClickGetItem(AccrueListCell* cell) {
    if (!cell || IsBusy()) return;
    // Tested before IsCanGet: a claimed tier has the disabled button too, and would otherwise get
    // the message about the unmet condition.
    if (cell->AlreadyGet()) {
        ShowStoreToast(StringConstants::ERR_ALREADY_BUY);
        return;
    }
    if (!cell->IsCanGet()) {
        ShowStoreToast(StringConstants::ERR_CHECK_CONDITION);
        return;
    }
    // The ID is passed instead of the cell, which may show another row by the time the answer
    // comes.
    mTask = StartCoroutine(CoWaitGetItem(engine::Ref<StoreAccrueDialog>(this), cell->ProtoData().ID));
}

engine::Routine StoreAccrueDialog::CoWaitGetItem(engine::Ref<StoreAccrueDialog> self, int accrueId) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request =
        network->SendRequest<RequestGetAccruePayItem, ResponseGetAccruePayItem>(RequestGetAccruePayItem(accrueId), true);
    co_await request;
    if (request->IsSucceeded && request->Result) {
        // The claim's own result is applied to the end before the first chest is opened.
        engine::Coroutine cards = request->Result->Apply();
        co_await cards;
        // One request is sent per chest, not per kind: a chest ID with a count of 2 is opened and
        // revealed twice.
        for (const auto& [chestId, count] : request->Result->Chests)
            for (int i = 0; i < count; ++i) {
                auto* net = NetworkManager::Instance.Get();
                if (!net) break;
                auto opening = net->SendRequest<RequestOpenPackageChest, ResponseOpenPackageChest>(
                    RequestOpenPackageChest(chestId), true);
                co_await opening;
                // A chest that failed to open is skipped; the next one follows.
                if (!opening->IsSucceeded || !opening->Result) continue;
                // Without a reveal popup the chest is still opened and its contents applied, just
                // not shown.
                if (PopupGotcha* reveal = LobbyChestReveal()) {
                    auto shown = reveal->OpenPopup(opening->Result->Chest);
                    co_await shown;
                }
                engine::Coroutine opened = opening->Result->Apply();
                co_await opened;
            }
    }
    // Reached after a failed claim as well. Only the refill needs the tab; the event is raised
    // even when the tab is gone.
    if (self) self->FillList();
    EventManager::performNewCommonEvent(GAME_EVENT::MAIN_STORE_EXCLAMATION_CHECK);
}
