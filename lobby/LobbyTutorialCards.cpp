// The lobby tutorial's card steps: the deck's copies (24), the card list's copies over the deck
// page's list (25) with the card to touch, that touch opening the card popup, and the touched
// card put into the deck (31). The deck page is the scene object "BattleDeck", read through
// LobbyHooks; a page, a list or a card that is not there skips its copy with a log line.
#include <memory>
#include <string>

#include "backend/UserManager.h"
#include "cards/slot/CardSlot.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/ScreenTouch.h"
#include "framework/GameInstanceManager.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/LobbyTutorialParts.h"
#include "lobby/TutorialManager.h"
#include "widgets/TutorialTarget.h"

using LobbyTutorialParts::LayOverRect;
using LobbyTutorialParts::ShowHolder;

namespace {

// Step 24 explains the first deck.
constexpr int TUTORIAL_DECK = 0;

engine::GameObject* BattleDeck() {
    engine::GameObject* deck = engine::FindNamed("BattleDeck", false);
    if (!deck) engine::Log::Warning("LobbyTutorial: no BattleDeck page in the scene");
    return deck;
}

void ShowCard(CardSlot& copy, std::shared_ptr<const CardData> card) {
    copy.gameObject().SetActive(true);
    copy.SetupData(CardSlotType::CardListCell, std::move(card), true);
}

// The copy lies on the list's cell, wherever the list lays its cells out and however far it is
// scrolled, and keeps its own size.
void LayOnCell(engine::GameObject& copy, engine::GameObject& cell) {
    auto* on = copy.GetComponent<TutorialTarget>();
    if (!on) on = copy.AddComponent<TutorialTarget>();
    on->object = engine::Ref<engine::GameObject>(&cell);
    on->coverSize = false;
    on->follow = true;
    on->Place();
}

}  // namespace

void LobbyTutorial::ShowDeckCards() {
    auto* model = UserManager::Instance.Get();
    if (!model) return;
    auto deck = model->Decks.find(TUTORIAL_DECK);
    if (deck == model->Decks.end()) {
        engine::Log::Warning("LobbyTutorial: the player has no deck " + std::to_string(TUTORIAL_DECK));
        return;
    }
    for (std::size_t i = 0; i < mCardSettingDeckCards.size() && i < deck->second.size(); ++i) {
        auto* copy = mCardSettingDeckCards[i].Get();
        auto owned = model->HasCard.find(deck->second[i]);
        if (owned == model->HasCard.end()) {
            engine::Log::Warning("LobbyTutorial: deck place " + std::to_string(i) + " holds no card of the player (" +
                                 std::to_string(deck->second[i]) + ")");
            continue;
        }
        if (copy) ShowCard(*copy, std::make_shared<const CardData>(owned->second));
    }
}

void LobbyTutorial::ShowListCards() {
    engine::GameObject* deck = BattleDeck();
    auto* holder = mRect_TouchCardContent.Get();
    if (!deck || !holder) return;
    engine::RectTransform* content = LobbyHooks::DeckListContent ? LobbyHooks::DeckListContent(*deck) : nullptr;
    if (!content) {
        engine::Log::Warning("LobbyTutorial: the deck page has no card list to lay the copies over");
        return;
    }
    LayOverRect(*holder, *content);
    const auto& cells = content->gameObject().Children();
    for (std::size_t i = 0; i < mCardSettingListCards.size() && i < cells.size(); ++i) {
        auto card = LobbyHooks::ListCellCard ? LobbyHooks::ListCellCard(*cells[i]) : nullptr;
        auto* copy = mCardSettingListCards[i].Get();
        if (!card || !copy) continue;
        // A cell the list's view does not show has no copy: it would lie outside the list.
        if (!engine::ShownCentre(*cells[i])) continue;
        ShowCard(*copy, card);
        LayOnCell(copy->gameObject(), *cells[i]);
        // The first card is the one to touch: its copy takes the press.
        if (i == 0 && mTouchCard) {
            ShowHolder(mTouchCard.Get(), 1, true);
            LayOnCell(*mTouchCard->gameObject().Parent(), *cells[i]);
            mTouchCard->SetupData(CardSlotType::CardListCell, card, true);
        }
    }
}

void LobbyTutorial::OnClickTouchCard() {
    auto card = mTouchCard ? mTouchCard->Data() : nullptr;
    if (!card) return;
    // The card popup's stats (step 27) explain the card touched.
    if (auto* upgrade = mUpgradeCard.Get()) upgrade->SetupData(CardSlotType::CardListCell, card, true);
    if (auto* overlay = TutorialManager::Instance.Get()) overlay->Close();
    auto* game = GameInstanceManager::Instance.Get();
    const int deckIndex = game ? game->GameSave.LastedSelectTeamIndex : 0;
    // At progress 4 the popup opens the overlay at CardSettingInfoTabs.
    if (LobbyHooks::OpenCardInfo) LobbyHooks::OpenCardInfo(std::vector<CardData>{*card}, deckIndex);
    else LobbyHooks::LogUnset("OpenCardInfo");
}

void LobbyTutorial::ShowSetupCard() {
    auto* setup = mSetupCard.Get();
    auto card = mTouchCard ? mTouchCard->Data() : nullptr;
    if (!setup || !card) {
        engine::Log::Warning("LobbyTutorial: no touched card to put into the deck");
        return;
    }
    ShowHolder(setup, 2, true);
    setup->SetupData(CardSlotType::CardListCell, card, true);
    engine::GameObject* deck = BattleDeck();
    if (!deck) return;
    if (LobbyHooks::SetUseCard) LobbyHooks::SetUseCard(*deck, *card);
    else LobbyHooks::LogUnset("SetUseCard");
}
