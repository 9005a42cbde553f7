/*
 * Chooses which cards the setting list shows and in what order, and passes clicks on its cells on
 * to listeners. Sort takes a card list from the caller, while SortByGrade builds one from the
 * cards held; both work on copies and end by handing the finished list to the scroller. The order
 * functions use stable sorting, so cards that compare equal keep the order they came in.
 */
#include "cards/PopupCardSettingScrollView.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"

namespace CardListOrder {

namespace {
// The index order is attacker, tanker, helper, skill, unlike the book's tabs, where tankers come
// before attackers. Any other index keeps all cards.
bool KeptByClass(int classIndex, ClassType type) {
    switch (classIndex) {
        case 1: return type == ClassType::Attacker;
        case 2: return type == ClassType::Tanker;
        case 3: return type == ClassType::Helper;
        case 4: return type == ClassType::Skill;
        default: return true;
    }
}
int Grade(const CardData& card) { return static_cast<int>(card.GradeType()); }
}  // namespace

// Filters by class first and then sorts what is left. An unknown sort index returns false and
// leaves the caller's cards as they were, because the result is moved in only at the end.
bool FilterAndOrder(int index, int classIndex, std::vector<CardData>& cards) {
    std::vector<CardData> kept;
    for (const CardData& card : cards)
        if (KeptByClass(classIndex, card.ClassType())) kept.push_back(card);
    auto by = [&kept](auto less) { std::stable_sort(kept.begin(), kept.end(), less); };
    switch (index) {
        case 0: by([](const CardData& a, const CardData& b) { return a.Level > b.Level; }); break;
        case 1: by([](const CardData& a, const CardData& b) { return a.NeedElixir() < b.NeedElixir(); }); break;
        case 2: by([](const CardData& a, const CardData& b) { return Grade(a) < Grade(b); }); break;
        case 3: by([](const CardData& a, const CardData& b) { return Grade(a) > Grade(b); }); break;
        default: return false;
    }
    cards = std::move(kept);
    return true;
}

// Puts the attackers first and keeps each group by falling grade. A tanker of grade 3, an attacker
// of grade 1 and an attacker of grade 2 become attacker 2, attacker 1, tanker 3. The partition
// must come second and be stable, or the grade order would be lost.
void CreateGiftOrder(std::vector<CardData>& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const CardData& a, const CardData& b) { return Grade(a) > Grade(b); });
    std::stable_partition(cards.begin(), cards.end(), [](const CardData& card) {
        const AnimalProto* animal = card.AnimalProto();
        // Skill cards have no animal row and so fall into the second group.
        return animal && animal->ClassType == ClassType::Attacker;
    });
}

}  // namespace CardListOrder

void PopupCardSettingScrollView::Sort(int index, int classIndex, const std::vector<CardData>& cardList) {
    std::vector<CardData> cards = cardList;
    // For an unknown sort index the list keeps the cards it already shows, not the ones passed in.
    if (!CardListOrder::FilterAndOrder(index, classIndex, cards)) cards = CellData();
    const UserManager* model = UserManager::Instance.Get();
    // During this tutorial step the gift order replaces the chosen sorting; the class filter still
    // holds.
    if (model && model->TutorialStep == TutorialStep::CreateGift) CardListOrder::CreateGiftOrder(cards);
    SetCellData(std::move(cards));
}

// The index is the grade's enum value. Lists held cards of that grade with enough pieces: if 10
// are needed, cards with 25, 10 and 9 pieces give 25, then 10. Without a user model the list
// becomes empty.
void PopupCardSettingScrollView::SortByGrade(int index) {
    std::vector<CardData> cards;
    if (const UserManager* model = UserManager::Instance.Get()) {
        const GradeType grade = static_cast<GradeType>(index);
        const int need = GetNeedCount(grade);
        for (const auto& [id, card] : model->HasCard)
            if (card.GradeType() == grade && card.CardPiece >= need) cards.push_back(card);
    }
    std::stable_sort(cards.begin(), cards.end(), [](const CardData& a, const CardData& b) { return a.CardPiece > b.CardPiece; });
    SetCellData(std::move(cards));
}

int PopupCardSettingScrollView::GetNeedCount(GradeType grade) {
    const GameSettingProto& settings = DataManager::GameSettings();
    switch (grade) {
        case GradeType::Normal: return settings.SynthesisNormalCount;
        case GradeType::Rare: return settings.SynthesisRareCount;
        case GradeType::Unique: return settings.SynthesisUniqueCount;
        // Other grades have no piece count of their own; the largest int keeps their cards out of
        // SortByGrade's list in practice.
        default: return std::numeric_limits<int>::max();
    }
}

void PopupCardSettingListCell::Awake() {
    ReuseCell::Awake();
    if (!mCardSlot) mCardSlot = engine::Ref<CardSlot>(gameObject().GetComponentInChildren<CardSlot>(true));
    if (!mObj_Detail) mObj_Detail = FindControlRef(gameObject(), "Obj_Detail");
}

void PopupCardSettingListCell::OnSelectionUpdate(bool selected) {
    auto* detail = mObj_Detail.Get();
    if (!detail) return;
    ReuseCell::OnSelectionUpdate(selected);
    detail->SetActive(selected);
}

void PopupCardSettingListCell::UpdateContent(const CardData& cardData) {
    mData = cardData;
    // The slot gets its own shared copy, so a later change of mData on reuse does not reach it.
    if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::CardListCell, std::make_shared<const CardData>(cardData), true);
}

// The cell's own click handling runs first, then the list's listeners get the card and its index.
// A cell outside such a list stops after the first step.
void PopupCardSettingListCell::OnClick() {
    InvokeCellClick();
    if (auto* list = GetComponentInParent<PopupCardSettingScrollView>()) list->OnCardClick.Invoke(mData, DataIndex);
}
