/*
 * Adds the section of unowned cards and the remembered team to the deck editing inherited from
 * DeckEditing. OnClickSort is the rebuild: it returns the shown slots to a pool, works out which
 * cards are missing, fills slots for them in order and then lengthens the scroll content. A tapped
 * slot opens the card popup by its position in mList_AliveCards, so that list must stay in display
 * order. The team index lives in the local save, and closing the tab hands the edits to DeckSave.
 */
#include "cards/CardSettingDeckDialog.h"

#include <algorithm>
#include <string>

#include "backend/DeckSave.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameSaveData.h"

namespace {
// The cards the player does not own and that are not in `deck`: animals, then card skills, in
// table order.
std::vector<CardData> NotHaveCards(const std::vector<int>& deck, const std::vector<CardData>& owned) {
    auto listed = [&](int id) {
        return std::find(deck.begin(), deck.end(), id) != deck.end() ||
               std::any_of(owned.begin(), owned.end(), [id](const CardData& card) { return card.ID == id; });
    };
    const UserManager* model = UserManager::Instance.Get();
    std::vector<CardData> cards;
    auto add = [&](int id, CardData card) {
        // HasCard also catches owned cards that are in neither the deck nor the list. Without a
        // user model only those two are checked.
        if (listed(id) || (model && model->HasCard.count(id))) return;
        // An id found in both tables is kept once, as the animal, because animals are added first.
        if (std::any_of(cards.begin(), cards.end(), [id](const CardData& c) { return c.ID == id; })) return;
        cards.push_back(card);
    };
    for (const auto& [id, row] : DataManager::Animals()) add(id, CardData(row));
    for (const auto& [id, row] : DataManager::Skills())
        if (row.UseType == SkillUseType::Card) add(id, CardData(row));
    return cards;
}
}  // namespace

void CardSettingDeckDialog::Awake() {
    DeckEditing::Awake();
    engine::GameObject& root = gameObject();
    mRect_NotHave = FindControl<engine::RectTransform>(root, "Rect_NotHave");
    mRect_NotHaveListParent = FindControl<engine::RectTransform>(root, "Rect_NotHaveListParent");
}

void CardSettingDeckDialog::Open() {
    CardSettingDialogBase::Open();
    OpenEditing();
}

void CardSettingDeckDialog::Close() {
    CardSettingDialogBase::Close();
    StopWobbles();
    // Runs on every close without asking IsChangeDeck first.
    UpdateDeckList();
}

int CardSettingDeckDialog::CurrentTeam() const {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    // Without a local save the tab falls back to team 0.
    return save ? save->LastedSelectTeamIndex : 0;
}

void CardSettingDeckDialog::OnDeckShown(int team) {
    if (GameSaveData* save = LiveSaveRecords::CurrentGameSave()) save->LastedSelectTeamIndex = team;
    // GrowContent adds to the height at each call, so this is skipped once OnClickSort has done it
    // for the current list.
    if (!mIsAlreadySetContentSize) GrowContent();
}

// After the card is in the deck, so the growth badge reads the new deck.
void CardSettingDeckDialog::OnCardPlaced() { EventManager::performNewCommonEvent(GAME_EVENT::UPDATE_GROW_QUEST); }

std::vector<CardData> CardSettingDeckDialog::UnownedCards() const {
    std::vector<CardData> cards;
    for (const auto& slot : mList_AliveCards)
        if (slot && slot->Data()) cards.push_back(*slot->Data());
    return cards;
}

void CardSettingDeckDialog::OnValueChangedTeamIndex(int index) {
    StopWobbles();
    ResetChangeCard();
    // Stored before the rebuild, so CurrentTeam already returns the new team while OnClickSort
    // runs.
    if (GameSaveData* save = LiveSaveRecords::CurrentGameSave()) save->LastedSelectTeamIndex = index;
    OnClickSort();
    RefreshCardDatas(ShownTeam(), false);
    HideDetails();
}

engine::RectTransform* CardSettingDeckDialog::ScrollContent() const {
    return mScrollView ? mScrollView->ContentRectTransform() : nullptr;
}

void CardSettingDeckDialog::GrowContent() {
    auto* content = ScrollContent();
    if (!content) return;
    // With a section 600 high the content grows by 800. A missing section counts as 0, but the
    // margin is still added.
    content->sizeDelta.y += (mRect_NotHaveListParent ? mRect_NotHaveListParent->sizeDelta.y : 0) + SECTION_MARGIN;
}

CardSlot* CardSettingDeckDialog::TakeNotHaveSlot(int id) {
    auto pooled = mDic_NotHaveCards.find(id);
    // Takes the oldest pooled slot for this card and drops references whose slot is gone. A new
    // one is made only when the pool for the id runs out.
    while (pooled != mDic_NotHaveCards.end() && !pooled->second.empty()) {
        engine::Ref<CardSlot> slot = pooled->second.front();
        pooled->second.pop_front();
        if (slot) return slot.Get();
    }
    auto* parent = mRect_NotHaveListParent.Get();
    if (!parent || !mOb_RefNotHaveCard) return nullptr;
    engine::GameObjectPtr made = engine::Instantiate(mOb_RefNotHaveCard, &parent->gameObject());
    auto* slot = made ? made->GetComponentInChildren<CardSlot>(true) : nullptr;
    if (!slot) return nullptr;
    engine::Ref<CardSettingDeckDialog> self(this);
    engine::Ref<CardSlot> ref(slot);
    if (auto* button = made->GetComponentInChildren<engine::Button>(true))
        button->onClick.AddListener([self, ref] {
            if (auto* tab = self.Get(); tab && ref) tab->OnClickHaveNotCard(*ref);
        });
    return slot;
}

void CardSettingDeckDialog::OnClickSort() {
    mIsAlreadySetContentSize = false;
    DeckEditing::OnClickSort();
    // Slots go back to the pool under the card they last showed, or under 0 without data. This
    // must come before TakeNotHaveSlot is called below, or the old slots could not be reused.
    for (auto& slot : mList_AliveCards) {
        if (!slot) continue;
        mDic_NotHaveCards[slot->Data() ? slot->Data()->ID : 0].push_back(slot);
        slot->gameObject().SetActive(false);
    }
    mList_AliveCards.clear();
    auto* content = ScrollContent();
    if (auto* section = mRect_NotHave.Get(); section && content) {
        // Puts the section right under the owned list: a content height of 900 gives y -900. The
        // height has to be read before GrowContent adds the section to it.
        section->SetAnchoredPosition({section->AnchoredPosition().x, -content->sizeDelta.y});
        // After the list's cells: the lobby tutorial reads the content's first children as cells.
        section->transform().SetAsLastSibling();
    }

    const std::vector<int>* deck = ShownDeck();
    std::vector<CardData> cards = NotHaveCards(deck ? *deck : std::vector<int>{}, mScrollView ? mScrollView->CellData()
                                                                                               : std::vector<CardData>{});
    CardListOrder::FilterAndOrder(mButtonSort ? mButtonSort->CurrentIndex : 0, 0, cards);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardSlot* slot = TakeNotHaveSlot(cards[i].ID);
        // A null means the parent, the template or its slot is missing, so the loop ends and the
        // section keeps the slots filled so far.
        if (!slot) break;
        mList_AliveCards.emplace_back(slot);
        engine::GameObject& object = slot->gameObject();
        // Reused slots still have their old place among the children. Moving each to the end in
        // turn makes the child order follow the sorted cards.
        object.transform().SetAsLastSibling();
        object.SetActive(true);
        slot->SetupData(CardSlotType::CardListCell, std::make_shared<const CardData>(cards[i]), true);
    }
    // The section's grid places the slots in rows and takes their height now, before the content
    // grows by it.
    if (auto* section = mRect_NotHave.Get()) engine::Layout::Rebuild(section->gameObject());
    GrowContent();
    mIsAlreadySetContentSize = true;
}

void CardSettingDeckDialog::OnClickHaveNotCard(CardSlot& slot) {
    // Stays 0, the first card, if the slot is not in the list.
    int index = 0;
    for (std::size_t i = 0; i < mList_AliveCards.size(); ++i)
        if (mList_AliveCards[i].Get() == &slot) index = static_cast<int>(i);
    OpenCardPopup(index, CardUpgradeSort::NotHaveList);
}

void CardSettingDeckDialog::ImmediatelyGotoUpgradeInfo(int id) {
    // Searches the unowned cards, then the shown deck, then the owned list, and the first match
    // decides which list the popup opens on. A card in both deck and owned list opens from the
    // deck. If none matches, the first owned card opens instead.
    for (std::size_t i = 0; i < mList_AliveCards.size(); ++i)
        if (mList_AliveCards[i] && mList_AliveCards[i]->Data() && mList_AliveCards[i]->Data()->ID == id) {
            OpenCardPopup(static_cast<int>(i), CardUpgradeSort::NotHaveList);
            return;
        }
    if (const std::vector<int>* deck = ShownDeck())
        if (auto at = std::find(deck->begin(), deck->end(), id); at != deck->end()) {
            OpenCardPopup(static_cast<int>(at - deck->begin()), CardUpgradeSort::BattleDeck);
            return;
        }
    const std::vector<CardData> owned = mScrollView ? mScrollView->CellData() : std::vector<CardData>{};
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (owned[i].ID == id) {
            OnClickCard(static_cast<int>(i));
            return;
        }
    if (owned.empty()) {
        engine::Log::Warning("deck tab: card " + std::to_string(id) + " is nowhere and no card is listed; nothing opens");
        return;
    }
    OnClickCard(0);
}

bool CardSettingDeckDialog::IsChangeDeck() const {
    const DeckSave* saver = DeckSave::Of();
    // Without a DeckSave only the pending setup list counts as a change.
    return !mSetupList.empty() || (saver && saver->HasChanges());
}

void CardSettingDeckDialog::UpdateDeckList() {
    mSetupList.clear();
    if (auto* saver = DeckSave::Of()) saver->Save();
}
