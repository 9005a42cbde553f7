/*
 * Edits the player's decks in place and keeps the screen in step, as a template shared by the card
 * page's tab and a window. A picked place is remembered only by its open detail object, and a card
 * waiting for a place by mIsSelect and mChangeCard. An edit writes an id or 0 through EditedDeck
 * into UserManager, and MarkEdited notes the team. RefreshCardDatas then redraws the places, and
 * OnClickSort the list where the set of cards changed. Both read the model, so it has to be
 * written first.
 */
#include "cards/DeckEditing.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "backend/DeckSave.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "cards/SynergyPopups.h"
#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "cards/MainCardSettingDialog.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/WindowBase.h"
#include "lobby/MainWindowLinker.h"

namespace {

// Decks hold 0 for an empty place.
bool Holds(const std::vector<int>& deck, int id) { return std::find(deck.begin(), deck.end(), id) != deck.end(); }

// Averages over the filled places. 29 elixir over 8 cards is 3.625 and prints as 3.6; an empty
// deck prints 0 without dividing.
std::string AverageText(int sum, int count) {
    std::string value = "0";
    if (sum != 0 && count > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(sum) / count);
        value = text;
    }
    return StringTable::GetStringFormatKey(StringConstants::AVERAGE_ELIXIR_COST, value);
}

// The total in the collection text: the animal rows plus the skills used as cards, each comparison
// adding 1 or 0. Skills of other use types are not counted.
int CardRowCount() {
    int count = static_cast<int>(DataManager::Animals().size());
    for (const auto& [id, skill] : DataManager::Skills()) count += skill.UseType == SkillUseType::Card;
    return count;
}

template <typename T>
void Show(const engine::Ref<T>& object, bool on) {
    if (!object) return;
    if constexpr (std::is_same_v<T, engine::GameObject>) object->SetActive(on);
    else object->gameObject().SetActive(on);
}

}  // namespace

template <class Base>
void DeckEditing<Base>::Awake() {
    Base::Awake();
    engine::GameObject& root = this->gameObject();
    mCardSlot = FindControlArray<CardSlot>(root, "CardSlot");
    mObj_CardDetail.clear();
    mAnim_SettingCard.clear();
    // The detail and animator lists run parallel to mCardSlot. An entry is pushed even when
    // nothing is found, so that one index means the same place in all three.
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        const std::string at = "_" + std::to_string(i);
        mObj_CardDetail.push_back(FindControlRef(root, "Obj_CardDetail" + at));
        mAnim_SettingCard.push_back(FindControl<engine::Animator>(root, "Anim_SettingCard" + at));
    }
    mImage_ApplySynergies = FindControlArray<engine::Image>(root, "Image_ApplySynergies");
    mTabGroup_Deck = FindControl<TabGroup>(root, "TabGroup_Deck");
    mText_Average = FindControl<engine::Text>(root, "Text_Average");
    mScrollView = FindControl<PopupCardSettingScrollView>(root, "ScrollView");
    mText_Collection = FindControl<engine::Text>(root, "Text_Collection");
    mButtonSort = FindControl<ButtonSort>(root, "ButtonSort");
    mButtonSortImage = FindControl<ButtonSortImage>(root, "ButtonSortImage");
    mChangeCard = FindControl<CardSlot>(root, "ChangeCard");
    mObj_ChangeCardBack = FindControlRef(root, "Obj_ChangeCardBack");
    mObj_CollectionInfo = FindControlRef(root, "Obj_CollectionInfo");

    engine::Ref<DeckEditing> self(this);
    // Ties a control's button to a member function with a fixed index. A control that is missing
    // or has no button is passed over, and the handle is looked up at click time because the
    // button may outlive the editor.
    auto bind = [&](engine::GameObject* object, auto method, int index) {
        auto* button = object ? object->template GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->onClick.AddListener([self, method, index] {
            if (auto* editor = self.Get()) (editor->*method)(index);
        });
    };
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        const int index = static_cast<int>(i);
        bind(mCardSlot[i] ? &mCardSlot[i]->gameObject() : nullptr, &DeckEditing::OnClickSettingCard, index);
        if (auto* detail = mObj_CardDetail[i].Get()) {
            bind(FindControlObject(*detail, "Button_Info"), &DeckEditing::OnClickCardInfo, index);
            bind(FindControlObject(*detail, "Button_Clear"), &DeckEditing::OnClickClearCard, index);
        }
    }
    for (std::size_t i = 0; i < mImage_ApplySynergies.size(); ++i)
        if (auto* icon = mImage_ApplySynergies[i].Get())
            bind(&icon->gameObject(), &DeckEditing::OnClickApplySynergy, static_cast<int>(i));
    if (auto* cancel = FindControl<engine::Button>(root, "Button_InitChangeCard").Get())
        cancel->onClick.AddListener([self] {
            if (auto* editor = self.Get()) editor->OnClickInitChangeCard();
        });
    auto sort = [self] {
        if (auto* editor = self.Get()) editor->OnClickSort();
    };
    if (auto* button = mButtonSort.Get()) {
        button->SetupAction(sort);
        // Takes up the sort used last; OnClickSort writes the current one back to the save on each
        // run.
        if (const GameSaveData* save = LiveSaveRecords::CurrentGameSave())
            button->CurrentIndex = static_cast<int>(save->LastedSelectCardSettingSort);
    }
    if (auto* button = mButtonSortImage.Get()) button->SetupAction(sort);
    if (auto* list = mScrollView.Get())
        list->OnCardClick.AddListener([self](const CardData&, int index) {
            if (auto* editor = self.Get()) editor->OnClickCard(index);
        });
    if (auto* tabs = mTabGroup_Deck.Get())
        tabs->OnTab.AddListener([self](int index) {
            if (auto* editor = self.Get()) editor->OnValueChangedTeamIndex(index);
        });
}

template <class Base>
void DeckEditing<Base>::OnDestroy() {
    if (mRestoreListener)
        if (auto* saver = DeckSave::Of()) saver->RemoveRestoreListener(mRestoreListener);
    Base::OnDestroy();
}

template <class Base>
void DeckEditing<Base>::OpenEditing() {
    // Registered once over all openings; if there is no saver yet, the next opening tries again.
    if (!mRestoreListener)
        if (auto* saver = DeckSave::Of()) {
            engine::Ref<DeckEditing> self(this);
            // A refused save put the accepted decks back: the screen shows them.
            mRestoreListener = saver->AddRestoreListener([self] {
                auto* editor = self.Get();
                if (!editor) return;
                editor->mSetupList.clear();
                editor->StopWobbles();
                editor->ResetChangeCard();
                editor->OnClickSort();
                editor->RefreshCardDatas(editor->ShownTeam(), false);
                editor->HideDetails();
            });
        }
    ResetChangeCard();
    if (auto* filter = mButtonSortImage.Get()) {
        // The filter starts at 0 on each opening, whereas the sort keeps its last choice. It has
        // to be set before OnClickSort reads it below.
        filter->CurrentIndex = 0;
        filter->UpdateImage();
    }
    if (CurrentTeam() != ShownTeam())
        engine::Log::Warning("deck editing: the player has no team " + std::to_string(CurrentTeam()) +
                             "; team 0 is shown");
    // Selected without the callback, so that showing the right tab is not taken for the player
    // switching teams.
    if (auto* tabs = mTabGroup_Deck.Get()) tabs->SelectTabWithoutCallback(ShownTeam());
    StopWobbles();
    OnClickSort();
    RefreshCardDatas(ShownTeam(), false);
    if (auto* text = mText_Collection.Get()) {
        const UserManager* model = UserManager::Instance.Get();
        text->text = std::to_string(model ? model->HasCard.size() : 0) + "/" + std::to_string(CardRowCount());
    }
    HideDetails();
}

// The team on screen, which can differ from CurrentTeam: a player with teams 0 and 1 whose current
// team is 4 sees team 0. Edits go through this as well, so they reach the deck that is shown.
template <class Base>
int DeckEditing<Base>::ShownTeam() const {
    const UserManager* model = UserManager::Instance.Get();
    const int team = CurrentTeam();
    return model && model->Decks.count(team) ? team : 0;
}

template <class Base>
const std::vector<int>* DeckEditing<Base>::ShownDeck() const {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto deck = model->Decks.find(ShownTeam());
    return deck == model->Decks.end() ? nullptr : &deck->second;
}

// Hands out the model's own deck, so a write takes effect at once. UserManager must exist, and a
// missing team is created. A short deck is padded with 0 up to the number of places: 5 ids for 8
// places gain three zeros. A longer one is left as it is.
template <class Base>
std::vector<int>& DeckEditing<Base>::EditedDeck() {
    std::vector<int>& deck = UserManager::Instance->Decks[ShownTeam()];
    if (deck.size() < mCardSlot.size()) deck.resize(mCardSlot.size(), 0);
    return deck;
}

template <class Base>
std::vector<CardData> DeckEditing<Base>::OwnedOutsideDeck() const {
    std::vector<CardData> owned;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return owned;
    const std::vector<int>* deck = ShownDeck();
    for (const auto& [id, card] : model->HasCard)
        if (!deck || !Holds(*deck, id)) owned.push_back(card);
    return owned;
}

// Rebuilds the list from the cards outside the deck, so it has to run after an id is written to
// the deck; before that, a placed card would still be listed and a removed one missing.
template <class Base>
void DeckEditing<Base>::OnClickSort() {
    const int sort = mButtonSort ? mButtonSort->CurrentIndex : 0;
    const int filter = mButtonSortImage ? mButtonSortImage->CurrentIndex : 0;
    if (auto* list = mScrollView.Get()) {
        list->Sort(sort, filter, OwnedOutsideDeck());
        list->UpdateSelection();
    }
    if (GameSaveData* save = LiveSaveRecords::CurrentGameSave())
        save->LastedSelectCardSettingSort = static_cast<CardSettingSort>(sort);
}

template <class Base>
void DeckEditing<Base>::RefreshCardDatas(int team, bool reload) {
    auto* list = mScrollView.Get();
    if (reload && list) {
        list->ReloadData(true, false);
        list->UpdateSelection();
    }
    const UserManager* model = UserManager::Instance.Get();
    std::vector<int> deck;
    if (model)
        if (auto found = model->Decks.find(team); found != model->Decks.end()) deck = found->second;
    if (deck.size() != mCardSlot.size())
        engine::Log::Warning("deck editing: team " + std::to_string(team) + " holds " + std::to_string(deck.size()) +
                             " cards for " + std::to_string(mCardSlot.size()) + " places");
    int sum = 0, count = 0;
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        auto* slot = mCardSlot[i].Get();
        if (!slot) continue;
        const int id = i < deck.size() ? deck[i] : 0;
        const CardData* owned = nullptr;
        if (model && id != 0)
            if (auto found = model->HasCard.find(id); found != model->HasCard.end()) owned = &found->second;
        // A card the player does not hold is drawn as an empty place and left out of the average,
        // but its id stays in the deck.
        if (!owned) {
            if (id != 0) engine::Log::Warning("deck editing: the player does not hold card " + std::to_string(id));
            slot->SetupData(CardSlotType::TeamSetting, nullptr, false);
            continue;
        }
        slot->SetupData(CardSlotType::TeamSetting, std::make_shared<const CardData>(*owned), true);
        sum += owned->NeedElixir();
        ++count;
    }
    if (auto* text = mText_Average.Get()) text->text = AverageText(sum, count);
    OnDeckShown(team);

    for (auto& icon : mImage_ApplySynergies) Show(icon, false);
    mSynergies.clear();
    for (const auto& [id, row] : DataManager::Synergies()) {
        // all_of is true for an empty list, so a row without members has to be ruled out first.
        const bool complete = !row.CardIDs.empty() && std::all_of(row.CardIDs.begin(), row.CardIDs.end(),
                                                                  [&deck](int member) { return Holds(deck, member); });
        if (complete) mSynergies.push_back(row);
    }
    // Icon i stands for mSynergies[i], which is how OnClickApplySynergy finds its row. Completed
    // synergies beyond the number of icons are not shown.
    for (std::size_t i = 0; i < mSynergies.size() && i < mImage_ApplySynergies.size(); ++i) {
        auto* icon = mImage_ApplySynergies[i].Get();
        if (!icon) continue;
        icon->gameObject().SetActive(true);
        ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, mSynergies[i].IconName);
    }
}

// The open detail is the selection itself: MoveBetween asks this to find the place a card moves
// from.
template <class Base>
bool DeckEditing<Base>::IsDetailOpen(int index) const {
    return index >= 0 && index < static_cast<int>(mObj_CardDetail.size()) && mObj_CardDetail[index] &&
           mObj_CardDetail[index]->ActiveSelf();
}

template <class Base>
bool DeckEditing<Base>::IsWobbling(int index) const {
    return index >= 0 && index < static_cast<int>(mAnim_SettingCard.size()) && mAnim_SettingCard[index] &&
           mAnim_SettingCard[index]->Enabled();
}

template <class Base>
void DeckEditing<Base>::StopWobbles() {
    for (auto& anim : mAnim_SettingCard) {
        if (!anim) continue;
        anim->gameObject().transform().localRotation = 0;
        anim->SetEnabled(false);
    }
}

template <class Base>
void DeckEditing<Base>::HideDetails() {
    for (auto& detail : mObj_CardDetail) Show(detail, false);
}

// Ends the waiting state that SetUseCard starts when the deck is full. It does not refill the list
// that SetUseCard emptied; OnClickSort does that.
template <class Base>
void DeckEditing<Base>::ResetChangeCard() {
    Show(mObj_CollectionInfo, true);
    if (auto* list = mScrollView.Get())
        if (auto* scroll = list->GetScrollRect()) scroll->SetEnabled(true);
    mIsSelect = false;
    Show(mChangeCard, false);
    Show(mObj_ChangeCardBack, false);
}

template <class Base>
void DeckEditing<Base>::MarkEdited() {
    const int team = ShownTeam();
    if (std::find(mSetupList.begin(), mSetupList.end(), team) == mSetupList.end()) mSetupList.push_back(team);
}

// Swaps the card of the picked place with another, or moves it into an empty one, and tells the
// caller whether it did. With detail 2 open on card 14, a click on place 5 with card 30 gives
// deck[5] = 14 and deck[2] = 30; if place 5 was empty, deck[2] becomes 0.
template <class Base>
bool DeckEditing<Base>::MoveBetween(int from, int to) {
    if (from == to || !IsDetailOpen(from)) return false;
    auto* source = mCardSlot[from].Get();
    auto* target = mCardSlot[to].Get();
    if (!source || !target || !source->Data()) return false;
    StopWobbles();
    Show(mObj_CardDetail[from], false);
    Show(mObj_CardDetail[to], false);
    std::shared_ptr<const CardData> moved = source->Data();
    std::shared_ptr<const CardData> copy = target->IsActive() && target->Data() ? target->Data() : nullptr;
    std::vector<int>& deck = EditedDeck();
    deck[to] = moved->ID;
    deck[from] = copy ? copy->ID : 0;
    target->SetupData(CardSlotType::TeamSetting, moved, true);
    source->SetupData(CardSlotType::TeamSetting, copy, copy != nullptr);
    // A move leaves the same cards in the deck, so the list needs no new sort.
    RefreshCardDatas(ShownTeam(), false);
    ResetChangeCard();
    MarkEdited();
    return true;
}

// What a click on a place means depends on the state, tested in this order: a waiting card goes
// here, an empty place takes the picked card, the picked place is closed, and any other place
// swaps with the picked one or becomes picked itself.
template <class Base>
void DeckEditing<Base>::OnClickSettingCard(int index) {
    if (index < 0 || index >= static_cast<int>(mCardSlot.size()) || !mCardSlot[index] || !UserManager::Instance) return;
    CardSlot& slot = *mCardSlot[index];
    const int count = static_cast<int>(mCardSlot.size());
    if (mIsSelect && mChangeCard && mChangeCard->Data()) {
        std::shared_ptr<const CardData> held = mChangeCard->Data();
        // The id goes into the deck before OnClickSort, which then returns the replaced card to
        // the list: with 21 waiting and 7 in this place, 21 goes in and 7 is listed again.
        EditedDeck()[index] = held->ID;
        slot.SetupData(CardSlotType::TeamSetting, held, true);
        mChangeCard->SetupData(CardSlotType::TeamSetting, nullptr, false);
        OnClickSort();
        RefreshCardDatas(ShownTeam(), false);
        ResetChangeCard();
        MarkEdited();
        OnCardPlaced();
        return;
    }
    if (!slot.IsActive()) {
        for (int j = 0; j < count; ++j)
            if (MoveBetween(j, index)) break;
        return;
    }
    if (auto* list = mScrollView.Get()) list->UpdateSelection();
    if (IsDetailOpen(index)) {
        StopWobbles();
        Show(mObj_CardDetail[index], false);
        return;
    }
    for (int j = 0; j < count; ++j) {
        // Earlier passes may already have opened this place and started wobbles. With place 5
        // picked and 2 clicked, passes 0 to 4 do so before pass 5 swaps, which is why MoveBetween
        // stops the wobbles and hides both details.
        if (MoveBetween(j, index)) break;
        Show(mObj_CardDetail[j], j == index);
        if (auto* anim = mAnim_SettingCard[j].Get()) {
            anim->gameObject().transform().localRotation = 0;
            anim->SetEnabled(j != index);
        }
    }
}

template <class Base>
void DeckEditing<Base>::OnClickClearCard(int index) {
    if (index < 0 || index >= static_cast<int>(mCardSlot.size()) || !UserManager::Instance) return;
    StopWobbles();
    Show(mObj_CardDetail[index], false);
    EditedDeck()[index] = 0;
    MarkEdited();
    OnClickSort();
    RefreshCardDatas(ShownTeam(), false);
}

// Cancels the waiting card. The deck was not changed, so the team is not marked edited, but the
// list that SetUseCard emptied has to be filled again.
template <class Base>
void DeckEditing<Base>::OnClickInitChangeCard() {
    if (auto* held = mChangeCard.Get()) held->SetupData(CardSlotType::TeamSetting, nullptr, false);
    OnClickSort();
    RefreshCardDatas(ShownTeam(), false);
    ResetChangeCard();
}

// Puts a card into the first empty place. If the deck is full, the card waits in mChangeCard, with
// the list emptied and its scrolling off, until the player clicks the place to replace or cancels.
template <class Base>
void DeckEditing<Base>::SetUseCard(const CardData& card) {
    if (!UserManager::Instance) return;
    if (const std::vector<int>* deck = ShownDeck(); deck && Holds(*deck, card.ID)) {
        engine::Log::Warning("deck editing: card " + std::to_string(card.ID) + " is in the deck already");
        return;
    }
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        auto* slot = mCardSlot[i].Get();
        if (!slot || slot->IsActive()) continue;
        EditedDeck()[i] = card.ID;
        slot->SetupData(CardSlotType::TeamSetting, std::make_shared<const CardData>(card), true);
        OnClickSort();
        RefreshCardDatas(ShownTeam(), false);
        MarkEdited();
        OnCardPlaced();
        return;
    }
    if (auto* list = mScrollView.Get()) {
        list->SetCellData({});
        list->ReloadData(true, false);
        if (auto* scroll = list->GetScrollRect()) scroll->SetEnabled(false);
    }
    if (auto* held = mChangeCard.Get()) {
        held->gameObject().SetActive(true);
        held->SetupData(CardSlotType::TeamSetting, std::make_shared<const CardData>(card), true);
    }
    Show(mObj_ChangeCardBack, true);
    mIsSelect = true;
    Show(mObj_CollectionInfo, false);
}

// The index is a place in the deck here and a position in the list in OnClickCard; the open type
// passed on tells the popup which.
template <class Base>
void DeckEditing<Base>::OnClickCardInfo(int index) {
    OpenCardPopup(index, CardUpgradeSort::BattleDeck);
}

template <class Base>
void DeckEditing<Base>::OnClickCard(int index) {
    StopWobbles();
    HideDetails();
    OpenCardPopup(index, CardUpgradeSort::CardList);
}

template <class Base>
void DeckEditing<Base>::OpenCardPopup(int index, CardUpgradeSort openType) {
    StopWobbles();
    HideDetails();
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupUpgradeAndInfo() : nullptr;
    if (!popup) {
        engine::Log::Warning("deck editing: no card popup to open");
        return;
    }
    // Copied from the list in its current order, so that an index from OnClickCard points at the
    // card that was clicked.
    std::vector<CardData> owned = mScrollView ? mScrollView->CellData() : std::vector<CardData>{};
    auto result = popup->OpenPopup(index, std::move(owned), UnownedCards(), openType, ShownTeam());
    this->StartCoroutine(CoWaitUpgrade(engine::Ref<DeckEditing>(this), result));
}

template <class Base>
engine::Routine DeckEditing<Base>::CoWaitUpgrade(engine::Ref<DeckEditing> self, PopupUpgradeAndInfo::Result result) {
    if (!result) co_return;
    co_await result;
    auto* editor = self.Get();
    if (!editor) co_return;
    // The slots hold copies of the cards, so an upgrade shows only after they are set up again
    // from the model.
    if (result->Value.IsUpgrade) {
        editor->OnClickSort();
        editor->RefreshCardDatas(editor->ShownTeam(), false);
    }
    if (result->Value.UseCard) editor->SetUseCard(*result->Value.UseCard);
}

template <class Base>
void DeckEditing<Base>::OnClickApplySynergy(int index) {
    if (index < 0 || index >= static_cast<int>(mSynergies.size())) return;
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupApplySynergy() : nullptr;
    if (popup) popup->OpenPopup(mSynergies[index], ShownTeam());
}

// The member definitions live in this source file, so other code can link only to the bases
// instantiated here; a third base needs a line of its own.
template class DeckEditing<CardSettingDialogBase>;
template class DeckEditing<WindowBase>;
