// The scrolling card list of the card-setting screens: the deck tab and the versus deck editor
// fill it with the owned cards of a class in one of the four sort orders (Sort), the merge tab
// with the owned cards of one grade that hold enough pieces for a merge (SortByGrade). Each entry
// is a PopupCardSettingListCell: one card slot and an optional detail object shown while the
// entry is selected (the owner sets IsSelectedFunc and calls UpdateSelection after a change).
//
//   list->Sort(static_cast<int>(CardSettingSort::Level), classTab, owned);
//   list->SortByGrade(static_cast<int>(GradeType::Rare));
#pragma once
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class PopupCardSettingScrollView : public ReuseScroller<CardData> {
public:
    // Filters `cardList` by classIndex (1 Attacker, 2 Tanker, 3 Helper, 4 Skill, else every card)
    // and orders it by sort choice `index` (0 level down, 1 cost up, 2 grade up, 3 grade down;
    // stable). Another index keeps the list as it was. At the tutorial's CreateGift step the list
    // is then ordered attackers first, each group by grade from the highest.
    void Sort(int index, int classIndex, const std::vector<CardData>& cardList);
    // The owned cards of grade `index` holding at least a merge's pieces, most pieces first.
    void SortByGrade(int index);
    // Pieces one merge takes from a card of that grade; the largest int for a grade that cannot merge.
    static int GetNeedCount(GradeType grade);

    // Raised when an entry's card is tapped, with the entry's card and data index.
    engine::Signal<const CardData&, int> OnCardClick;
};

class PopupCardSettingListCell : public ReuseCell, public IReuseCell<CardData> {
public:
    void Awake() override;
    void OnSelectionUpdate(bool selected) override;
    void UpdateContent(const CardData& cardData) override;
    // The entry's button: tells the list (OnCardClick).
    void OnClick();

    const CardData& Data() const { return mData; }

    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<engine::GameObject> mObj_Detail;  // optional

private:
    CardData mData;
};

// The pure orders behind the list, for the list and its tests.
namespace CardListOrder {
// Sort's steps 1 and 2; false when `index` is no sort choice (`cards` then untouched).
bool FilterAndOrder(int index, int classIndex, std::vector<CardData>& cards);
// The tutorial's order: stable by grade descending, then attacker animals before the rest.
void CreateGiftOrder(std::vector<CardData>& cards);
}  // namespace CardListOrder
