/*
 * Fills the versus lobby from the user model and routes its buttons to other windows. OpenPopup
 * writes what the model already holds and starts the board's load beside it, while Update keeps
 * the two countdowns running. The deck, store and ticket buttons each start a routine that waits
 * for the opened window to close and then refreshes only the part it may have changed. The battle
 * button goes through its checks in order before the search routine starts, and mSearch marks that
 * routine as running.
 */
#include "modes/PopupPVP.h"

#include <memory>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/TimeSpanFormat.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/PopupPVPRank.h"
#include "modes/PopupPVPRecord.h"
#include "modes/PopupSeasonRewards.h"
#include "modes/PvpLobbyLinks.h"

void PopupPVP::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_RemainTime = FindControl<engine::Text>(root, "Text_RemainTime");
    mMyRank = FindControl<LeaderBoardRankListCell>(root, "MyRank");
    mScrollView = FindControl<LeaderBoardRankScrollView>(root, "ScrollView");
    mImage_Profile = FindControl<engine::Image>(root, "Image_Profile");
    mText_Nickname = FindControl<engine::Text>(root, "Text_Nickname");
    mText_RankPoint = FindControl<engine::Text>(root, "Text_RankPoint");
    mText_RemainCount = FindControl<engine::Text>(root, "Text_RemainCount");
    mText_TicketRemainTime = FindControl<engine::Text>(root, "Text_TicketRemainTime");
    mDecks = FindControlArray<CardSlot>(root, "Decks");
    mBoard = engine::Ref<SeasonBoard>(GetComponent<SeasonBoard>());
    // Setup comes last because it is handed the controls found above. Without a board, IsInitTime
    // is false and CoWaitRank ends at once.
    if (auto* board = mBoard.Get()) board->Setup(SeasonBoard::PVP(), mScrollView, mMyRank, mText_RemainTime);
}

PopupPVP::Result PopupPVP::OpenPopup() {
    Open();
    PvpLobbyLinks::OpenHelp(true);
    auto* model = UserManager::Instance.Get();
    if (auto* text = mText_RemainTime.Get()) text->text = "00:00";
    if (auto* text = mText_Nickname.Get()) text->text = model ? model->Nickname : "";
    // Started and not awaited, so the rest of the popup is filled while the board loads.
    StartCoroutine(CoWaitRank());
    SetupDeck();
    LoadProfile();
    ShowTickets();
    // A point of 0 shows as "-", as does a missing model; 1200 shows as "1200".
    if (auto* text = mText_RankPoint.Get())
        text->text = model && model->PvPPoint != 0 ? std::to_string(model->PvPPoint) : "-";
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPVP::Close() {
    WindowBase::Close();
    // The result is moved out first, so a second Close finds none and completes nothing twice.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupPVP::Update() {
    if (!IsCanvasActive()) return;
    if (auto* board = mBoard.Get()) board->UpdateCountdown();
    if (auto* text = mText_TicketRemainTime.Get()) {
        auto* model = UserManager::Instance.Get();
        // The time is asked from the model at each update, so no timer is kept here; a missing
        // model counts as 0 seconds.
        text->text = ExtensionComponents::FormatTimeSpan(static_cast<int>(model ? model->RemainPVPTicketSec() : 0));
    }
}

void PopupPVP::SetupDeck() {
    auto* model = UserManager::Instance.Get();
    // Points into the model's own map, without a copy. It is set only when the model exists, which
    // is why the loop below can use the model without testing it again.
    const std::vector<int>* deck = nullptr;
    if (model) {
        auto it = model->Decks.find(model->PvPDeckIndex);
        if (it != model->Decks.end()) deck = &it->second;
    }
    // Runs over the slots and not the deck, so that each existing slot is written and a card from
    // an earlier fill is cleared. With five slots and a deck of {12, 0, 7}, the first and third
    // get their cards if owned, the second is empty because 0 is below 1, and the last two lie
    // past the deck's end.
    for (size_t i = 0; i < mDecks.size(); ++i) {
        auto* slot = mDecks[i].Get();
        if (!slot) continue;
        std::shared_ptr<const CardData> card;
        if (deck && i < deck->size() && (*deck)[i] >= 1) {
            auto owned = model->HasCard.find((*deck)[i]);
            // The slot gets a copy of the owned card, so a later change in the model shows only
            // after the next SetupDeck.
            if (owned != model->HasCard.end()) card = std::make_shared<CardData>(owned->second);
        }
        slot->SetupData(CardSlotType::PVP, card, card != nullptr);
    }
}

void PopupPVP::LoadProfile() {
    auto* model = UserManager::Instance.Get();
    if (auto* image = mImage_Profile.Get(); image && model)
        ExtensionComponents::LoadImageAsync(this, image, BundleNames::Card, model->SkinName());
}

void PopupPVP::ShowTickets() {
    auto* model = UserManager::Instance.Get();
    // Three tickets with a recharge setting of 5 read "3/5".
    if (auto* text = mText_RemainCount.Get())
        text->text = std::to_string(model ? model->Currency.PVPTicket : 0) + "/" +
                     std::to_string(DataManager::GameSettings().PVPTicketRecharge);
}

engine::Routine PopupPVP::CoWaitRank() {
    if (auto* board = mBoard.Get()) co_await board->CoLoad();
}

engine::Routine PopupPVP::CoWaitDeckSetting() {
    // Taken before the wait and tested after it, because the popup may be gone by the time the
    // other window closes.
    engine::Ref<PopupPVP> self(this);
    auto closed = PvpLobbyLinks::OpenDeckSetting();
    // When no window result comes back there is nothing to wait for, and the deck is refilled
    // right away.
    if (closed) co_await closed;
    if (self) SetupDeck();
}

engine::Routine PopupPVP::CoWaitBellStore() {
    engine::Ref<PopupPVP> self(this);
    auto closed = PvpLobbyLinks::OpenBellStore();
    if (closed) co_await closed;
    // The picture is chosen by the model's skin name, so it is loaded again after the store
    // closes.
    if (self) LoadProfile();
}

engine::Routine PopupPVP::CoWaitTicketRecharge() {
    engine::Ref<PopupPVP> self(this);
    auto closed = PvpLobbyLinks::OpenTicketRecharge();
    if (closed) co_await closed;
    if (self) ShowTickets();
}

void PopupPVP::OnClickRank() {
    // Without a linker or a registered popup the press does nothing.
    if (auto* popup = MainWindowLinker::Instance ? MainWindowLinker::Instance->PopupPVPRank() : nullptr) popup->OpenPopup();
}

void PopupPVP::OnClickRankReward() {
    if (auto* popup = MainWindowLinker::Instance ? MainWindowLinker::Instance->PopupPVPReward() : nullptr)
        popup->OpenPopup();
}

void PopupPVP::OnClickRecords() {
    if (auto* popup = MainWindowLinker::Instance ? MainWindowLinker::Instance->PopupPVPRecord() : nullptr)
        popup->OpenPopup();
}

void PopupPVP::OnClickDeck() { StartCoroutine(CoWaitDeckSetting()); }
void PopupPVP::OnClickStore() { StartCoroutine(CoWaitBellStore()); }
void PopupPVP::OnClickTicketAdd() { StartCoroutine(CoWaitTicketRecharge()); }
void PopupPVP::OnClickHelp() { PvpLobbyLinks::OpenHelp(false); }

void PopupPVP::OnClickBattleStart() {
    if (IsSearching()) return;   // one search at a time, whatever the click blocker shows
    auto* toast = ToastManager::Instance.Get();
    // Tested before the tickets, so a player without tickets is told about the init time first.
    if (IsInitTime()) {
        if (toast) toast->Show(StringConstants::CANT_PLAY_INIT_TIME);
        return;
    }
    auto* model = UserManager::Instance.Get();
    // A missing model is treated like having no tickets.
    if (!model || model->Currency.PVPTicket <= 0) {
        if (toast) toast->Show(StringConstants::ERR_DAILYDUNGEON_COUNT_ZERO);
        return;
    }
    // Kept in mSearch so that IsSearching holds until the routine ends; no ticket is taken in this
    // method.
    mSearch = StartCoroutine(CoStartPVPBattle());
}
