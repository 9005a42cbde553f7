/*
 * Runs the pass page and its list rows from two sources: the pass table, which gives steps and
 * rewards, and the player's records, which give progress and claims. Opening the page refreshes
 * the current mission and the offer, reads the season end from the backend once, and scrolls to
 * the current step. A tap on a row goes from the cell to the page, which checks the claim, sends
 * it, applies the reply and then redraws. Nothing is cached from the records, so each redraw has
 * to come after the reply was applied.
 */
#include "store/MainShamanPassDialog.h"

#include <algorithm>
#include <cmath>

#include "backend/NetworkManager.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GlobalSlideManager.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/CurrencyController.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "store/PackageFlow.h"
#include "store/StoreCountdown.h"
#include "store/StoreToast.h"

namespace {

// Compared with ProductName letter for letter to find the pass in the store table.
constexpr const char* kPassRow = "Shaman Pass";
// Used both as the key asked for and as the key read from the answer, so the two can't drift
// apart.
constexpr const char* kSeasonEnd = "ShamanPassInitTime";
// Only fills the title text; the countdown comes from the backend's season end and does not depend
// on it.
constexpr int kSeason = 6;

std::vector<ShamanPassProto> Rows() {
    std::vector<ShamanPassProto> rows;
    for (const auto& [id, row] : DataManager::ShamanPasses()) rows.push_back(row);
    return rows;
}

// The player's record of a step; none when the records lack it (the row is then locked).
const ShamanPassData* RecordOf(int passId) {
    // The result points into the user manager's map and is not a copy. Callers look it up afresh
    // for each use instead of keeping it across a wait.
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto it = model->ShamanPassData.find(passId);
    return it == model->ShamanPassData.end() ? nullptr : &it->second;
}

bool HasPass() {
    // Without a user manager the player counts as having no pass.
    const UserManager* model = UserManager::Instance.Get();
    return model && model->HasShamanPass;
}

void SetShown(engine::Transform* at, bool shown) {
    if (at) at->gameObject().SetActive(shown);
}

}  // namespace

// ---- row ----

void ShamanPassListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    // Both reward sides have children with the same names, so one lookup serves both, each
    // searched under its own object. A side that is not found keeps empty references, and later
    // code skips them.
    auto side = [&root](const char* name, ItemInfo& info) {
        auto* object = FindControlObject(root, name);
        if (!object) return;
        info.Image_Icon = FindControl<engine::Image>(*object, "Image_Icon");
        info.Text_Value = FindControl<engine::Text>(*object, "Text_Value");
        info.Disable = FindControlArray<GrayScaleEffect>(*object, "Disable");
        info.Obj_isBuyCheck = FindControlRef(*object, "Obj_isBuyCheck");
        info.Obj_GetEffect = FindControlRef(*object, "Obj_GetEffect");
    };
    side("NormalInfo", mNormalInfo);
    side("PassInfo", mPassInfo);
    mText_Number = FindControl<engine::Text>(root, "Text_Number");
    mImage_PassIcon = FindControl<engine::Image>(root, "Image_PassIcon");
    mObj_PassLock = FindControlRef(root, "Obj_PassLock");
}

// The lock state is not stored separately: it is read back from the grey effect. OnSelectionUpdate
// sets 0.9 for a locked row and 0 for an open one, so its value and this limit must change
// together. A side without effects counts as unlocked.
bool ShamanPassListCell::IsLocked(const ItemInfo& side) {
    auto* first = side.Disable.empty() ? nullptr : side.Disable.front().Get();
    return first && first->EffectFactor() >= 0.9f;
}

void ShamanPassListCell::ShowReward(ItemInfo& side, RewardItemType type, int value, const std::string& bundle,
                                    const std::string& asset) {
    if (auto* text = side.Text_Value.Get()) {
        text->text = engine::Format("X {0}", {value});
        // A chest shows no amount. The text object is switched on again for other types because
        // the cell is reused for different rows.
        text->gameObject().SetActive(type != RewardItemType::Chest);
    }
    auto* icon = side.Image_Icon.Get();
    const ResourceManager* art = ResourceManager::Instance.Get();
    if (!icon) return;
    // Currencies take a sprite that is already loaded, while cards and chests load theirs from the
    // bundle named in the row. Skins ignore the row's bundle and use "Card". An unlisted type
    // leaves the icon as it was.
    switch (type) {
        case RewardItemType::Gem: if (art) icon->sprite = art->CurrencyGem; break;
        case RewardItemType::Gold: if (art) icon->sprite = art->CurrencyGold; break;
        case RewardItemType::Heart: if (art) icon->sprite = art->CurrencyHeart; break;
        case RewardItemType::UpgradeBead: if (art) icon->sprite = art->CurrencyBead; break;
        case RewardItemType::Card:
        case RewardItemType::Chest: mLoads.push_back(ExtensionComponents::LoadImageAsync(this, icon, bundle, asset)); break;
        case RewardItemType::Skin: mLoads.push_back(ExtensionComponents::LoadImageAsync(this, icon, "Card", asset)); break;
        default: break;
    }
}

void ShamanPassListCell::UpdateContent(const ShamanPassProto& row) {
    mProtoData = row;
    // The handles belong to the row shown before; the two ShowReward calls below add those of the
    // new row.
    mLoads.clear();
    if (auto* lock = mObj_PassLock.Get()) lock->SetActive(!HasPass());
    if (auto* number = mText_Number.Get()) number->text = std::to_string(row.Number);
    ShowReward(mNormalInfo, row.NormalRewardType, row.NormalRewardValue, row.NormalBundleNames, row.NormalResourceNames);
    ShowReward(mPassInfo, row.PassRewardType, row.PassRewardValue, row.PassBundleNames, row.PassResourceNames);
    // The claim marks, glows and grey state depend on the player's records, so they are set in the
    // shared method that also runs after a claim.
    OnSelectionUpdate(false);
}

// The flag is ignored; the whole state is worked out again from the records, so calling this
// repeatedly does no harm.
void ShamanPassListCell::OnSelectionUpdate(bool) {
    const ShamanPassData* record = RecordOf(mProtoData.ID);
    const UserManager* model = UserManager::Instance.Get();
    const ShamanPassData* current = model ? model->CurrentPassData() : nullptr;
    // A row without a record is never complete, so it shows no glow.
    const bool complete = record && record->Progress >= mProtoData.Count;
    auto set = [](const engine::Ref<engine::GameObject>& object, bool shown) {
        if (auto* o = object.Get()) o->SetActive(shown);
    };
    set(mNormalInfo.Obj_isBuyCheck, record && record->IsNormalBuy);
    set(mPassInfo.Obj_isBuyCheck, record && record->IsPassBuy);
    set(mNormalInfo.Obj_GetEffect, record && !record->IsNormalBuy && complete);
    set(mPassInfo.Obj_GetEffect, HasPass() && record && !record->IsPassBuy && complete);

    const ResourceManager* art = ResourceManager::Instance.Get();
    auto icon = [&](StageIconType type) {
        if (auto* image = mImage_PassIcon.Get(); image && art) image->sprite = art->StageIcons[type];
    };
    // The pass side's list sets the length of the loop, and the free side's effects are matched to
    // it by index. Both sides therefore get the same factor and lock or open together.
    auto grey = [this](float factor) {
        for (size_t i = 0; i < mPassInfo.Disable.size(); ++i) {
            if (auto* effect = mPassInfo.Disable[i].Get()) effect->SetEffectFactor(factor);
            if (i < mNormalInfo.Disable.size())
                if (auto* effect = mNormalInfo.Disable[i].Get()) effect->SetEffectFactor(factor);
        }
    };
    const int rows = static_cast<int>(DataManager::ShamanPasses().size());
    const ShamanPassProto* currentRow = current ? DataManager::ShamanPasses().Find(current->PassID) : nullptr;
    // Once the current step is complete, the row whose Number equals the row count is shown as
    // Enable instead of Progress. With 30 rows, step 30 current and its count reached, row 30 ends
    // up open with the Enable icon.
    if (mProtoData.Number == rows && current && currentRow && current->Progress >= currentRow->Count) {
        grey(0);
        icon(StageIconType::Enable);
        return;
    }
    // Without a current step, or without the row's own record, the row stays locked.
    const bool beyond = !current || !record || current->PassID < mProtoData.ID;
    // Steps are compared by ID, so IDs must rise in step order. With current PassID 7 and records
    // present, row 5 gets Enable, row 7 Progress and row 9 Disable with the 0.9 grey that IsLocked
    // recognises.
    icon(beyond ? StageIconType::Disable : current->PassID == mProtoData.ID ? StageIconType::Progress : StageIconType::Enable);
    grey(beyond ? 0.9f : 0.0f);
}

void ShamanPassListCell::OnClickNormal() {
    // The cell makes no checks itself; the page decides whether the reward can be claimed.
    if (auto* page = GetComponentInParent<MainShamanPassDialog>()) page->OnClickGetNormalItem(this);
}

void ShamanPassListCell::OnClickPass() {
    if (auto* page = GetComponentInParent<MainShamanPassDialog>()) page->OnClickGetPassItem(this);
}

// ---- page ----

void MainShamanPassDialog::Awake() {
    MainDialogBase::Awake();
    auto& root = gameObject();
    mImage_Illust = FindControl<engine::Image>(root, "Image_Illust");
    mScrollView = FindControl<ShamanPassScrollView>(root, "ScrollView");
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mText_RemainTime = FindControl<engine::Text>(root, "Text_RemainTime");
    mText_Level = FindControl<engine::Text>(root, "Text_Level");
    mText_CurrentQuest = FindControl<engine::Text>(root, "Text_CurrentQuest");
    mProgress = FindControl<ProgressBar>(root, "Progress");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mObj_Buy = FindControlRef(root, "Obj_Buy");
    mText_Value = FindControl<engine::Text>(root, "Text_Value");
    mObj_LastValue = FindControlRef(root, "Obj_LastValue");
    if (auto* illust = mImage_Illust.Get()) mIllust = ExtensionComponents::LoadImageAsync(this, illust, "Illust", "SHAMANPASS5");
    // Lets the page react to a purchase made while it exists, through PurchaseShamanPass.
    EventManager::Register<&MainShamanPassDialog::PurchaseShamanPass>(this, GAME_EVENT::PURCHASE_SHAMAN_PASS);
}

void MainShamanPassDialog::Start() {
    PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::ShamanPass));
    // The rows are handed to the list here and again after a purchase. Open does not do it.
    RefreshScrollView();
}

void MainShamanPassDialog::Open() {
    MainDialogBase::Open();
    // The help popup is requested only when this page is the one swiped to, not when it is opened
    // out of view.
    if (auto* panel = mRootPanel.Get(); panel && panel->CurrentSwipeType() == MainSwipeType::ShamanPass)
        if (auto* registry = MainWindowLinker::Instance.Get())
            if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::ShamanPass, true);
    if (auto* value = mText_Value.Get()) {
        const StoreProto* row = nullptr;
        for (const auto& [id, r] : DataManager::Stores())
            if (r.ProductName == kPassRow) {
                row = &r;
                break;
            }
        if (!row) engine::Log::Error("MainShamanPassDialog: the store table has no \"Shaman Pass\" row; no value line");
        value->text = row ? StringTable::GetStringFormatKey(StringConstants::STORE_VALUE, row->SalePercent) : "";
        // The parent is switched, not just the text, so whatever surrounds the value disappears
        // with it. It is hidden when the row is missing or the pass is already owned.
        SetShown(value->transform().Parent(), row && !HasPass());
    }
    if (auto* title = mText_Title.Get()) title->text = StringTable::GetStringFormatKey(StringConstants::SHAMANPASS_SEASON, kSeason);
    RefreshData();
    SetupBuy();
    // One season read at a time, and none once the end is known.
    if (mRemainRead.IsDone()) mRemainRead = StartCoroutine(CoUpdateRemainTime(engine::Ref<MainShamanPassDialog>(this)));
    // An earlier move is stopped first, otherwise two routines would write the scroll position in
    // turn.
    StopCoroutine(mMove);
    mMove = StartCoroutine(CoMoveToCurrentMission(engine::Ref<MainShamanPassDialog>(this)));
}

void MainShamanPassDialog::RefreshData() {
    const UserManager* model = UserManager::Instance.Get();
    const ShamanPassData* current = model ? model->CurrentPassData() : nullptr;
    const auto& rows = DataManager::ShamanPasses();
    // The level is the current row's place in the table, counted from 1. If no row matches, it
    // stays one past the end: with 30 rows, a match on the third gives 3 and no match gives 31.
    int n = static_cast<int>(rows.size()) + 1;
    int position = 1;
    for (const auto& [id, row] : rows) {
        if (current && row.ID == current->PassID) {
            n = position;
            break;
        }
        ++position;
    }
    if (auto* level = mText_Level.Get()) level->text = std::to_string(n);
    const ShamanPassProto* row = current ? rows.Find(current->PassID) : nullptr;
    auto* quest = mText_CurrentQuest.Get();
    auto* bar = mProgress.Get();
    // Only a completed last step counts as done. An earlier step that has reached its count still
    // shows its mission with a full bar.
    const bool done = row && n == static_cast<int>(rows.size()) && current->Progress >= row->Count;
    // Without records, or a current step without a row, there is no mission to show.
    const bool shown = row && !done;
    if (quest) quest->gameObject().SetActive(shown);
    // The bar's parent is hidden as well, so its surroundings don't remain without a bar.
    if (bar) SetShown(bar->transform().Parent(), shown);
    if (!shown) return;
    if (quest) {
        std::string text = StringTable::GetString(row->Desc);
        // Only texts that contain the placeholder go through formatting; others are shown as they
        // are.
        quest->text = text.find("[#Count]") != std::string::npos ? StringTable::GetStringFormatKey(row->Desc, row->Count) : text;
    }
    engine::Trace::Line("store", engine::Format("pass shows step {0} at {1}/{2}", {n, current->Progress, row->Count}));
    // A count of zero would divide by zero, so such a step shows a full bar. Otherwise progress 3
    // of 12 gives 0.25.
    if (bar) bar->SetFillAmount(row->Count > 0 ? static_cast<float>(current->Progress) / static_cast<float>(row->Count) : 1.0f);
    if (auto* text = mText_Progress.Get()) text->text = engine::Format("{0} / {1}", {current->Progress, row->Count});
}

void MainShamanPassDialog::SetupBuy() {
    if (auto* buy = mObj_Buy.Get()) buy->SetActive(!HasPass());
    engine::Trace::Line("store", HasPass() ? "pass offer hidden" : "pass offer shown");
    // This only ever hides the value line. Showing it is left to Open, which knows whether the
    // store row exists.
    if (auto* value = mText_Value.Get(); value && HasPass()) SetShown(value->transform().Parent(), false);
    if (auto* last = mObj_LastValue.Get()) last->SetActive(false);
}

void MainShamanPassDialog::RefreshScrollView() {
    if (auto* list = mScrollView.Get()) {
        list->SetCellData(Rows());
        // UpdateSelection comes after the data, so that it works on the new rows.
        list->UpdateSelection();
    }
}

void MainShamanPassDialog::Update() {
    auto* text = mText_RemainTime.Get();
    // Until the season read succeeds there is no end time, and the text stays untouched.
    if (!mRemainTime || !text) return;
    auto content = CountdownContent(*mRemainTime, engine::DateTime::Now());
    // When CountdownContent gives no text, the line falls back to zeros.
    text->text = content ? *content : "00:00";
}

// The page is passed as a Ref because it may be destroyed while the routine waits. Each wait is
// followed by a check of self before the page is touched again.
engine::Routine MainShamanPassDialog::CoUpdateRemainTime(engine::Ref<MainShamanPassDialog> self) {
    // The end time is read once and kept, so opening the page again does not ask the backend
    // again.
    if (self->mRemainTime) co_return;
    // Hidden until an end time is known, so a failed read leaves no stale or empty countdown on
    // screen.
    if (auto* text = self->mText_RemainTime.Get()) text->gameObject().SetActive(false);
    std::shared_ptr<NetworkRequest<engine::Json>> call;
    while (true) {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        // The first round creates the request; later rounds send that same call again.
        call = call ? network->SendAgain(*call, false)
                    : network->SendRequest(ServerRequestType::GetTitleData, engine::Json{{"Keys", {kSeasonEnd}}}, false);
        co_await call;
        if (!self) co_return;
        if (call->IsSucceeded && call->Result && !call->HasNetworkError && !call->Error) {
            const engine::Json& answer = *call->Result;
            const bool hasData = answer.contains("Data") && answer["Data"].is_object();
            const auto* data = hasData ? &answer["Data"] : nullptr;
            engine::DateTime end;
            // The key must be present, be a string and parse as a date. The checks run in this
            // order, so the value is read as a string only after it is known to be one.
            if (!data || !data->contains(kSeasonEnd) || !(*data)[kSeasonEnd].is_string() ||
                !engine::DateTime::TryParse((*data)[kSeasonEnd].get<std::string>(), end)) {
                engine::Log::Error("The season end is missing or unreadable; no countdown");
                co_return;
            }
            // Converted to local time because Update compares it with DateTime::Now().
            self->mRemainTime = end.ToLocalTime();
            if (auto* text = self->mText_RemainTime.Get()) text->gameObject().SetActive(true);
            co_return;
        }
        // A refusal is final; only an unreached backend is asked again, after its popup.
        if (!call->HasNetworkError) co_return;
        if (call->ErrorPopup) co_await call->ErrorPopup;
        if (!self) co_return;
    }
}

engine::Routine MainShamanPassDialog::CoMoveToCurrentMission(engine::Ref<MainShamanPassDialog> self) {
    auto* list = self->mScrollView.Get();
    // A list that has not been initialised yet can't give row positions, so the move is skipped.
    if (!list || !list->HasInit()) co_return;
    const UserManager* model = UserManager::Instance.Get();
    const ShamanPassData* current = model ? model->CurrentPassData() : nullptr;
    const int rows = static_cast<int>(DataManager::ShamanPasses().size());
    const ShamanPassProto* row = current ? DataManager::ShamanPasses().Find(current->PassID) : nullptr;
    // Number counts from 1. Without a current row the list goes to its end.
    const int k = row ? row->Number : rows;
    // The list's share is counted from the top, the scroll position from the bottom.
    const float target = std::clamp(1 - list->GetNormalizedPosition(std::clamp(k - 1, 0, std::max(rows - 1, 0))), 0.0f, 1.0f);
    // 1 is the top of the list, so each move begins there, wherever the list was before.
    const float start = 1;
    self->LockInput();
    float f = 0;
    while (f <= 1) {
        list->SetNormalizedPosition(start + self->mFocusMovementCurve.Evaluate(f) * (target - start));
        co_await engine::NextFrame();
        if (!self) co_return;
        // f grows by 4 per second, so the move takes about a quarter of a second whatever the
        // frame rate. With frames of 0.05 s it gains 0.2 each time.
        f += 4 * engine::Time::DeltaTime();
    }
    // The loop ends when f passes 1, usually without having evaluated the curve exactly there, so
    // the target is set once more.
    list->SetNormalizedPosition(target);
    list->ReloadData(false, true);
    self->UnlockInput();
}

void MainShamanPassDialog::OnClickHelp() {
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::ShamanPass, false);
}

void MainShamanPassDialog::OnClickGetNormalItem(ShamanPassListCell* cell) {
    // mTask holds the claim in progress. Taps are ignored until it finishes, so a double tap can't
    // send two claims.
    if (!cell || !mTask.IsDone()) return;
    const ShamanPassData* record = RecordOf(cell->ProtoData().ID);
    // The checks go from lock to claimed to progress, and the first that fails picks the toast.
    // The record is tested here, before the lines below read it.
    if (cell->IsNormalLock() || !record) return ShowStoreToast(StringConstants::ERR_NOT_AVAILABLE_YET);
    if (record->IsNormalBuy) return ShowStoreToast(StringConstants::ERR_ALREADY_BUY);
    if (record->Progress < cell->ProtoData().Count) return ShowStoreToast(StringConstants::ERR_CHECK_CONDITION);
    mTask = StartCoroutine(CoWaitGetItem(engine::Ref<MainShamanPassDialog>(this), cell->ProtoData().ID, false));
}

void MainShamanPassDialog::OnClickGetPassItem(ShamanPassListCell* cell) {
    if (!cell || !mTask.IsDone()) return;
    // The missing pass is reported before the state of the step, so a player without it gets the
    // purchase hint even on a locked row.
    if (!HasPass()) return ShowStoreToast(StringConstants::ERR_SHAMANPASS_BUY);
    const ShamanPassData* record = RecordOf(cell->ProtoData().ID);
    if (cell->IsPassLock() || !record) return ShowStoreToast(StringConstants::ERR_NOT_AVAILABLE_YET);
    if (record->IsPassBuy) return ShowStoreToast(StringConstants::ERR_ALREADY_BUY);
    if (record->Progress < cell->ProtoData().Count) return ShowStoreToast(StringConstants::ERR_CHECK_CONDITION);
    mTask = StartCoroutine(CoWaitGetItem(engine::Ref<MainShamanPassDialog>(this), cell->ProtoData().ID, true));
}

engine::Routine MainShamanPassDialog::CoWaitGetItem(engine::Ref<MainShamanPassDialog> self, int passId, bool isPassItem) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestGetShamanPassItem, ResponseGetShamanPassItem>(
        RequestGetShamanPassItem(passId, isPassItem), true);
    co_await request;
    // A failed claim ends here without a redraw, since nothing was applied.
    if (!request->IsSucceeded || !request->Result) co_return;
    std::shared_ptr<ResponseGetShamanPassItem> reply = request->Result;
    engine::Trace::Line("store", engine::Format("pass step {0} {1} reward granted", {passId, isPassItem ? "pass" : "free"}));
    engine::Coroutine applied = reply->Apply();
    // The reply is applied before anything is shown, because the chests and the redraw below build
    // on its result.
    co_await applied;
    engine::Routine chests = CoOpenGrantedChests(reply->Chests, true);
    co_await chests;
    const ShamanPassProto* row = DataManager::ShamanPasses().Find(passId);
    // A step missing from the table gives None, which skips the reward display but still redraws
    // the page. It also means that row can't be null in the Skin case below.
    const RewardItemType type = row ? (isPassItem ? row->PassRewardType : row->NormalRewardType) : RewardItemType::None;
    auto* flight = CurrencyController::Instance.Get();
    switch (type) {
        case RewardItemType::Gem: if (flight) flight->Play(CurrencyType::Gem, false); break;
        case RewardItemType::Gold: if (flight) flight->Play(CurrencyType::Gold, false); break;
        case RewardItemType::Heart: if (flight) flight->Play(CurrencyType::Heart, false); break;
        case RewardItemType::Skin: {
            auto shown = LobbyHooks::Call(LobbyHooks::OpenNewSkin, "OpenNewSkin", isPassItem ? row->PassRewardID : row->NormalRewardID);
            co_await shown;
            break;
        }
        default: break;
    }
    // The page is first needed here. The steps before it don't touch it, so the reward is still
    // applied and shown if the page was closed meanwhile.
    if (!self) co_return;
    self->RefreshData();
    // Raised after the reply was applied, so listeners that read the records find the claim in
    // them.
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_SHAMANPASS_EXCLAMATION_CHECK, 0);
    // The rows themselves did not change, so refreshing their state is enough.
    if (auto* list = self->mScrollView.Get()) list->UpdateSelection();
    if (auto* slides = GlobalSlideManager::Instance.Get()) slides->ClearMessages();
}

// The purchase service granted the pass before it raised the event; the page only shows it.
void MainShamanPassDialog::PurchaseShamanPass(std::shared_ptr<Event_CommonEventArg> record) {
    // An event that yields no purchased product is ignored.
    if (!PurchasedProductOf(record)) return;
    SetupBuy();
    RefreshData();
    // The rows are handed over again because Obj_PassLock is set in UpdateContent only; updating
    // the selection alone would leave the lock showing.
    RefreshScrollView();
}
