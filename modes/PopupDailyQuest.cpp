/*
 * Draws the day's quest slots in a reused list and runs the three calls they lead to: claiming a
 * finished quest, refilling for gems and opening the quest chest. A row passes its clicks up to
 * the popup, which starts a coroutine in mTask; while that runs, IsBusy turns further claim,
 * refill and chest presses away. Each coroutine waits for its reply, stops unless the call
 * succeeded, applies the result and only then redraws, because Refresh reads the list from the
 * player model. The chest slot is updated before Refresh, whose toggles ask it whether the chest
 * can be opened.
 */
#include "modes/PopupDailyQuest.h"

#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GlobalPopupManager.h"
#include "framework/GlobalSlideManager.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "framework/WindowManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "modes/QuestShortcuts.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"

namespace {

// Free and paid gems count together, so 20 free and 10 paid cover a price of 30. Without a player
// model the sum is 0.
int Gems() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->Currency.FreeCash + model->Currency.PayCash : 0;
}

void Toast(int text) {
    if (auto* toasts = ToastManager::Instance.Get()) toasts->Show(text);
}

}  // namespace

// ---- row ----

void PopupDailyQuestListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mObj_NoneQuest = FindControlRef(root, "Obj_NoneQuest");
    mObj_Quest = FindControlRef(root, "Obj_Quest");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mText_RewardCount = FindControl<engine::Text>(root, "Text_RewardCount");
    mImage_RewardItem = FindControl<engine::Image>(root, "Image_RewardItem");
    mText_RewardPoint = FindControl<engine::Text>(root, "Text_RewardPoint");
    mText_UpdatePay = FindControl<engine::Text>(root, "Text_UpdatePay");
    mObj_OffButtonImage = FindControlRef(root, "Obj_OffButtonImage");
    mObj_OnButtonImage = FindControlRef(root, "Obj_OnButtonImage");
    mText_GetInfo = FindControl<engine::Text>(root, "Text_GetInfo");
}

// QuestID -1 marks an empty slot. Rows are reused, so both halves are switched on every call,
// whatever the row showed before.
void PopupDailyQuestListCell::UpdateContent(const QuestData::QuestInfoData& data) {
    mData = data;
    const DailyQuestProto* row = data.QuestID == -1 ? nullptr : DataManager::DailyQuests().Find(data.QuestID);
    // Keeps a copy of the table row. An empty slot or an unknown quest gets a default row instead,
    // so nothing from the previous quest stays behind for IsDone or the click handlers.
    mProtoData = row ? *row : DailyQuestProto{};
    const bool empty = data.QuestID == -1;
    if (auto* none = mObj_NoneQuest.Get()) none->SetActive(empty);
    if (auto* quest = mObj_Quest.Get()) quest->SetActive(!empty);
    if (empty) {
        // An empty slot needs only the refill price; the quest half is hidden, so its old texts
        // can stay as they are.
        if (auto* pay = mText_UpdatePay.Get()) pay->text = std::to_string(DataManager::GameSettings().DailyQuestUpdatePay);
        return;
    }
    if (!row) engine::Log::Error("Daily quest " + std::to_string(data.QuestID) + " is not in the quest table");
    // Decides the colour, the button image and the caption together, so they agree. With Count 5,
    // a Point of 4 gives the go-to button and a Point of 5 the claim button.
    const bool done = IsDone();
    if (auto* name = mText_Name.Get()) {
        // The quest texts name their target as "[#Count]".
        name->text = engine::Format("{0} ({1}/{2})", {StringTable::GetStringFormatKey(mProtoData.Name, mProtoData.Count),
                                                      data.Point, mProtoData.Count});
        name->color = done ? mEnableColor : mDisableColor;
    }
    if (auto* on = mObj_OnButtonImage.Get()) on->SetActive(done);
    if (auto* off = mObj_OffButtonImage.Get()) off->SetActive(!done);
    if (auto* info = mText_GetInfo.Get())
        info->text = StringTable::GetString(done ? StringConstants::GET : StringConstants::GO_TO_IMMEDIATLEY);
    if (auto* count = mText_RewardCount.Get()) count->text = std::to_string(mProtoData.RewardValue);
    if (auto* point = mText_RewardPoint.Get()) point->text = std::to_string(mProtoData.RewardPoint);
    const ResourceManager* art = ResourceManager::Instance.Get();
    // The row draws currencies only; of any other kind (or one newer than this build) it draws
    // nothing rather than the reward a reused row showed before.
    const bool drawn = mProtoData.RewardType == RewardItemType::Heart || mProtoData.RewardType == RewardItemType::Gold ||
                       mProtoData.RewardType == RewardItemType::Gem;
    if (auto* count = mText_RewardCount.Get()) count->gameObject().SetActive(drawn);
    if (auto* image = mImage_RewardItem.Get()) {
        image->gameObject().SetActive(drawn);
        if (drawn && art)
            image->sprite = mProtoData.RewardType == RewardItemType::Heart ? art->CurrencyHeart
                            : mProtoData.RewardType == RewardItemType::Gold ? art->CurrencyGold
                                                                            : art->CurrencyGem;
    }
}

void PopupDailyQuestListCell::OnClickGet() {
    if (auto* popup = GetComponentInParent<PopupDailyQuest>()) popup->OnClickGetDailyQuest(this);
}
void PopupDailyQuestListCell::OnClickUpdate() {
    if (auto* popup = GetComponentInParent<PopupDailyQuest>()) popup->OnClickUpdateDailyQuest(this);
}

// ---- popup ----

void PopupDailyQuest::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mChestSlot = FindControl<DailyQuestChestSlot>(root, "ChestSlot");
    mScrollView = FindControl<PopupDailyQuestScrollView>(root, "ScrollView");
    mObj_Progress = FindControlRef(root, "Obj_Progress");
    mObj_GetButton = FindControlRef(root, "Obj_GetButton");
}

PopupDailyQuest::Result PopupDailyQuest::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    // The slot is set up before Refresh, since RefreshChestToggles asks it IsCanGet.
    if (auto* chest = mChestSlot.Get()) chest->Setup(false);
    Refresh();
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::DailyQuest, true);
    return mResult;
}

void PopupDailyQuest::Close() {
    WindowBase::Close();
    // Moving the result out leaves mResult empty before Done runs, so a second Close finds nothing
    // and cannot finish the same result twice.
    if (auto result = std::move(mResult)) result->Done();
}

// Without a player or a daily quest record the list is given no rows, rather than keeping the old
// ones.
void PopupDailyQuest::Refresh() {
    const UserManager* model = UserManager::Instance.Get();
    if (auto* list = mScrollView.Get())
        list->SetCellData(model && model->DailyQuest ? model->DailyQuest->InfoData : std::vector<QuestData::QuestInfoData>{});
    RefreshChestToggles();
}

// Exactly one of the two objects is shown: the claim button when the chest can be opened,
// otherwise the progress. A missing slot counts as not openable.
void PopupDailyQuest::RefreshChestToggles() {
    const auto* chest = mChestSlot.Get();
    const bool canGet = chest && chest->IsCanGet();
    if (auto* progress = mObj_Progress.Get()) progress->SetActive(!canGet);
    if (auto* button = mObj_GetButton.Get()) button->SetActive(canGet);
}

void PopupDailyQuest::OnClickHelp() {
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::DailyQuest, false);
}

// One button serves both states: a finished quest is claimed, an unfinished one leads to the place
// where its type is played.
void PopupDailyQuest::OnClickGetDailyQuest(PopupDailyQuestListCell* cell) {
    if (!cell || IsBusy() || cell->Data().QuestID == -1) return;
    if (cell->IsDone()) {
        // The ID is passed by value, because the row may be redrawn with another quest while the
        // coroutine waits.
        mTask = StartCoroutine(CoWaitGetQuest(engine::Ref<PopupDailyQuest>(this), cell->Data().QuestID));
        return;
    }
    QuestShortcuts::MoveTo(cell->ProtoData().QuestType);
}

void PopupDailyQuest::OnClickUpdateDailyQuest(PopupDailyQuestListCell* cell) {
    // The cell is only tested for null; the refill request names no slot.
    if (!cell || IsBusy()) return;
    mTask = StartCoroutine(CoWaitUpdateQuest(engine::Ref<PopupDailyQuest>(this)));
}

void PopupDailyQuest::OnClickOpenDailyQeustChest() {
    if (IsBusy()) return;
    const auto* chest = mChestSlot.Get();
    const UserManager* model = UserManager::Instance.Get();
    if (!chest || !chest->HasChest()) return;
    // Reaching the chest's QuestPoint exactly is enough: with QuestPoint 100, 99 points bring the
    // toast and 100 send the request.
    if (!model || !model->DailyQuest || model->DailyQuest->Point < chest->ProtoData().QuestPoint) {
        Toast(StringConstants::ERR_NOT_ENOUGH_POINT);
        return;
    }
    mTask = StartCoroutine(CoWaitOpenChest(engine::Ref<PopupDailyQuest>(this)));
}

// The coroutine is static and holds the popup through a Ref, which it tests again after each wait,
// since the popup may be gone by then.
engine::Routine PopupDailyQuest::CoWaitGetQuest(engine::Ref<PopupDailyQuest> self, int questId) {
    auto request = LobbyCalls::Send<RequestGetDailyQuest, ResponseGetDailyQuest>(RequestGetDailyQuest(questId), true);
    co_await request;
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    engine::Trace::Line("quests", engine::Format("daily quest {0} claimed", {questId}));
    if (auto* chest = self->mChestSlot.Get()) chest->UpdateProgress();
    if (auto* slides = GlobalSlideManager::Instance.Get()) slides->ClearMessages();
    self->Refresh();
}

engine::Routine PopupDailyQuest::CoWaitUpdateQuest(engine::Ref<PopupDailyQuest> self) {
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    const int price = DataManager::GameSettings().DailyQuestUpdatePay;
    // Too few gems lead to an offer to visit the store, and the coroutine ends there whatever the
    // answer, so no refill is sent on this path.
    if (Gems() < price) {
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        if (self && answer->Value) {
            // The popup closes itself before the store page is opened.
            self->Close();
            QuestShortcuts::StorePage(0.1f);
        }
        co_return;
    }
    // The refill is sent only after the player agrees to the price. The request itself carries no
    // amount.
    auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::WOULD_YOU_UPDATE, CurrencyType::Gem, price, true);
    co_await answer;
    if (!self || !answer->Value) co_return;
    auto request = LobbyCalls::Send<RequestUpdateDailyQuest, ResponseUpdateDailyQuest>(RequestUpdateDailyQuest(), true);
    co_await request;
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    if (auto* chest = self->mChestSlot.Get()) chest->UpdateProgress();
    self->Refresh();
}

engine::Routine PopupDailyQuest::CoWaitOpenChest(engine::Ref<PopupDailyQuest> self) {
    auto request =
        LobbyCalls::Send<RequestOpenDailyQuestChest, ResponseOpenDailyQuestChest>(RequestOpenDailyQuestChest(), true);
    co_await request;
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    // The reveal is awaited before the reply is applied, so the model takes the chest's contents
    // only once the reveal has finished. Without a reveal popup the reply is applied at once.
    if (PopupGotcha* reveal = LobbyChestReveal()) {
        auto shown = reveal->OpenPopup(request->Result->Chest);
        co_await shown;
    }
    // No test of the popup comes before this line: the chest is already opened, so its result is
    // applied even if the popup went away during the reveal.
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    // Sets the slot up anew, where the other two calls only update its progress, because the chest
    // it showed has been opened.
    if (auto* chest = self->mChestSlot.Get()) chest->Setup(false);
    self->Refresh();
}
